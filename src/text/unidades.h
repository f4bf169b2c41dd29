// The one table of units of the files a user writes: what each measures and
// its factor to SI. The motor file reads its values' units from it, a .ric
// its drawn port's dxfUnit and a static test's curve its columns' units (in
// any case); the sweep file, whose values are in Pa and m without a unit,
// refuses a length or pressure unit written after a value by the same
// table, so that a unit is spelled the same way in every file (inches as
// "pol" or "in").
#pragma once

#include <string>
#include <string_view>

/// What a value measures, and so which units it takes; the first unit of
/// each in the table is the one a bare number is in.
enum class Grandeza { nenhuma, comprimento, pressao, densidade, massa_molar, temperatura,
                      angulo, tempo, volume, eficiencia, forca };

struct Unidade {
  Grandeza grandeza;
  std::string_view nome;
  double fator;  ///< to SI
};

namespace fatores {
// The units of the builders' own drawings and of the peer's screens (in,
// lb/in^3, deg) beside the metric ones; an inch is 0.0254 m, a foot
// 0.3048 m and a pound 0.45359237 kg exactly, so a cubic inch is 0.0254^3
// m3. The foot is written as defined: 12 times the double of an inch is one
// unit in the last place short of it.
inline constexpr double kPol = 0.0254;
inline constexpr double kPolCubica = kPol * kPol * kPol;
inline constexpr double kLibra = 0.45359237;
inline constexpr double kPe = 0.3048;
inline constexpr double kPi = 3.14159265358979323846;
/// A pound-force and a kilogram-force by their definitions: 0.45359237 kg
/// and 1 kg under standard gravity, 9.80665 m/s2.
inline constexpr double kGravidadePadrao = 9.80665;
inline constexpr double kLibraForca = 4.4482216152605;
}  // namespace fatores

inline constexpr Unidade kUnidades[] = {
    {Grandeza::comprimento, "m", 1},        {Grandeza::comprimento, "cm", 0.01},
    {Grandeza::comprimento, "mm", 0.001},   {Grandeza::comprimento, "pol", fatores::kPol},
    {Grandeza::comprimento, "in", fatores::kPol}, {Grandeza::comprimento, "ft", fatores::kPe},
    {Grandeza::pressao, "Pa", 1},           {Grandeza::pressao, "kPa", 1e3},
    {Grandeza::pressao, "MPa", 1e6},        {Grandeza::pressao, "bar", 1e5},
    {Grandeza::pressao, "psi", 6894.757293168361}, {Grandeza::pressao, "atm", 101325},
    {Grandeza::densidade, "kg/m3", 1},      {Grandeza::densidade, "kg/m^3", 1},
    {Grandeza::densidade, "g/cm3", 1000},   {Grandeza::densidade, "g/cm^3", 1000},
    {Grandeza::densidade, "lb/in3", fatores::kLibra / fatores::kPolCubica},
    {Grandeza::densidade, "lb/in^3", fatores::kLibra / fatores::kPolCubica},
    {Grandeza::massa_molar, "kg/kmol", 1},  {Grandeza::massa_molar, "g/mol", 1},
    {Grandeza::massa_molar, "lb/lbmol", 1},
    {Grandeza::temperatura, "K", 1},
    {Grandeza::angulo, "graus", 1},         {Grandeza::angulo, "grau", 1},
    {Grandeza::angulo, "deg", 1},           {Grandeza::angulo, "rad", 180 / fatores::kPi},
    {Grandeza::tempo, "s", 1},              {Grandeza::tempo, "ms", 1e-3},
    {Grandeza::volume, "m3", 1},            {Grandeza::volume, "m^3", 1},
    {Grandeza::volume, "cm3", 1e-6},        {Grandeza::volume, "cm^3", 1e-6},
    {Grandeza::volume, "L", 1e-3},          {Grandeza::volume, "in3", fatores::kPolCubica},
    {Grandeza::volume, "in^3", fatores::kPolCubica},
    // A static test's thrust.
    {Grandeza::forca, "N", 1},              {Grandeza::forca, "kN", 1e3},
    {Grandeza::forca, "lbf", fatores::kLibraForca}, {Grandeza::forca, "lb", fatores::kLibraForca},
    {Grandeza::forca, "kgf", fatores::kGravidadePadrao},
    // A fraction, bare (0.95) or in percent (95 %).
    {Grandeza::eficiencia, "", 1},          {Grandeza::eficiencia, "%", 0.01},
};

/// The unit of that name (as written) that measures `grandeza`, or null.
const Unidade* unidade_de(Grandeza grandeza, std::string_view nome);
/// The same in any case ("MPA", "mpa"), as a column's unit in a static
/// test's header is written; no two units of one quantity differ only in
/// case.
const Unidade* unidade_sem_caixa(Grandeza grandeza, std::string_view nome);

/// Whether `palavra` names, in any case, a unit of length or pressure.
bool unidade_de_comprimento_ou_pressao(std::string_view palavra);

/// The units of `grandeza` written with a name, ", " between them;
/// "nenhuma" for none.
std::string unidades_de(Grandeza grandeza);
