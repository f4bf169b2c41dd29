#include "propellant/propriedades.h"

#include <emmintrin.h>

#include "propellant/matematica.h"

namespace {

// The fits were made and stored in single precision, so each coefficient is
// the float nearest to its decimal, widened exactly to double. The terms cancel
// strongly (a single term is up to some 4e5 times the sum): taking the same
// decimals as doubles moves the flame temperature of propellant 1 at 10 MPa by
// almost 1 %, so the f suffixes below are part of the data, not of the style.
//
// kCoeficientes[campo][prop][i] multiplies x^i; campo 0 is k, 1 R, 2 T_chama,
// 3 fracao_condensada; prop 0 is KNSu 65/35, 1 Polvora Bandeirante
// (150/50/20), 2 KNSu 60/40, 3 KNSu 70/30.
constexpr int kPropelentes = 4;
constexpr int kTermos = 10;
constexpr float kCoeficientes[4][kPropelentes][kTermos] = {
    {
        // k
        {3.0951085f, -3.4778829f, 2.6858902f, -1.1923354f, 0.333445f,
         -0.060884718f, 0.007254336f, -0.00054362026f, 2.3250284e-05f, -4.3268312e-07f},
        {5.780922f, -9.311753f, 8.132986f, -4.100999f, 1.3157116f,
         -0.27840048f, 0.038829498f, -0.0034395475f, 0.0001754049f, -3.918675e-06f},
        {-0.61104316f, 2.9805846f, -2.2556472f, 0.96775645f, -0.26021436f,
         0.04544192f, -0.0051537766f, 0.00036645055f, -1.48496165e-05f, 2.6184492e-07f},
        {2.1113114f, -1.488726f, 1.0257176f, -0.4045373f, 0.09825972f,
         -0.015103557f, 0.0014469057f, -8.090744e-05f, 2.2413503e-06f, -1.8414543e-08f},
    },
    {
        // R
        {393.26196f, -278.26144f, 221.73183f, -100.20726f, 27.432138f,
         -4.6764164f, 0.48689133f, -0.028765135f, 0.00080006185f, -5.329042e-06f},
        {-46181.664f, 92608.94f, -81266.35f, 41105.688f, -13202.776f,
         2791.2852f, -388.24475f, 34.23963f, -1.7361522f, 0.03853312f},
        {6717.326f, -11388.037f, 8769.495f, -3873.7483f, 1080.9486f,
         -197.57718f, 23.649298f, -1.7869078f, 0.07731503f, -0.0014594004f},
        {247.64589f, 116.17354f, -208.98853f, 146.93976f, -57.33583f,
         13.629065f, -2.0238094f, 0.18326911f, -0.009247303f, 0.00019903923f},
    },
    {
        // T_chama
        {-13788.899f, 26326.977f, -20374.232f, 9024.487f, -2508.435f,
         453.32404f, -53.192577f, 3.9042182f, -0.16267249f, 0.0029350703f},
        {-181135.95f, 363202.97f, -318593.44f, 161107.08f, -51730.305f,
         10932.968f, -1520.1108f, 134.00153f, -6.791176f, 0.150634f},
        {-39383.363f, 71517.64f, -55424.832f, 24694.14f, -6960.718f,
         1287.0007f, -155.98483f, 11.93852f, -0.52311486f, 0.0099929925f},
        {-2476.45f, 4225.3467f, -1603.1558f, -48.09706f, 241.31955f,
         -88.37486f, 16.143118f, -1.6543493f, 0.09063036f, -0.002067981f},
    },
    {
        // fracao_condensada
        {-20.479965f, 36.211334f, -27.729147f, 12.146681f, -3.3493686f,
         0.6026535f, -0.070722036f, 0.005218764f, -0.00021983037f, 4.030904e-06f},
        {72.604355f, -144.05937f, 126.20742f, -63.717793f, 20.421572f,
         -4.3067713f, 0.59732187f, -0.052503005f, 0.0026518418f, -5.8585476e-05f},
        {16.246027f, -27.693092f, 20.763996f, -8.85836f, 2.3709817f,
         -0.41269124f, 0.046733905f, -0.0033243007f, 0.00013501015f, -2.3895811e-06f},
        {1.9983717f, -4.703224f, 4.6689196f, -2.5494685f, 0.8563768f,
         -0.18434806f, 0.025520582f, -0.0021947697f, 0.00010650963f, -2.2249496e-06f},
    },
};

// c0 + c1 x + ... + c9 x^9 by Horner's rule in double, from c9 down:
// v := c9; v := v*x + c8; ...; v := v*x + c0. One multiplication and one
// addition per term, each rounded (contraction into fused multiply-adds is off
// in the build), so the result is the same on every x86 build. Two fits go
// through the chain together, one in each lane of an SSE2 register: each lane
// is rounded on its own exactly as the scalar operation, so the pair gives
// the bits of two separate chains in about the time of one.
__m128d polinomios(const float (&c0)[kTermos], const float (&c1)[kTermos], double x) {
  const __m128d xx = _mm_set1_pd(x);
  __m128d v = _mm_set_pd(static_cast<double>(c1[kTermos - 1]), static_cast<double>(c0[kTermos - 1]));
  for (int i = kTermos - 2; i >= 0; --i) {
    const __m128d c = _mm_set_pd(static_cast<double>(c1[i]), static_cast<double>(c0[i]));
    v = _mm_add_pd(_mm_mul_pd(v, xx), c);
  }
  return v;
}

}  // namespace

PropriedadesGas propriedades_gas(std::int32_t prop, double p) {
  const double x = log_decimal(p);
  // An unknown propellant has all its coefficients 0: every field is exactly
  // 0, whatever x is, and the nozzle relations turn that into non-finite
  // values downstream.
  if (prop < 0 || prop >= kPropelentes) return PropriedadesGas{};
  const __m128d k_R = polinomios(kCoeficientes[0][prop], kCoeficientes[1][prop], x);
  const __m128d T_X = polinomios(kCoeficientes[2][prop], kCoeficientes[3][prop], x);
  PropriedadesGas g;
  g.k = _mm_cvtsd_f64(k_R);
  g.R = _mm_cvtsd_f64(_mm_unpackhi_pd(k_R, k_R));
  g.T_chama = _mm_cvtsd_f64(T_X);
  g.fracao_condensada = _mm_cvtsd_f64(_mm_unpackhi_pd(T_X, T_X));
  return g;
}

std::string nome_propelente(std::int32_t prop) {
  switch (prop) {
    case 0: return "KNSu 65/35";
    case 1: return "Polvora Bandeirante (150/50/20)";
    case 2: return "KNSu 60/40";
    case 3: return "KNSu 70/30";
    default: return "numero " + std::to_string(prop);
  }
}
