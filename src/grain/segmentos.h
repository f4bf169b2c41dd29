// The grain of a described motor: a stack of segments (BATES tubes with their
// ends inhibited or not, end burners), all burning back by the same distance
// x, since one chamber pressure drives one burn rate. The burning area is
// the sum of the segments'; the free volume is the chamber's empty volume at
// ignition plus every bit of propellant burnt so far, end faces included.
#pragma once

#include "grain/grao.h"
#include "input/motor.h"

/// Set-up: throat area (of `d_garganta`, the run's, which a sweep's throat
/// solve sets), the free volume at ignition (V0, Vc), the burning area at
/// x = 0 and the burn-out distance of the last segment to burn out.
void preparar_segmentos(const DescricaoMotor& motor, double d_garganta, EstadoGrao& grao);

/// Start of a burning step: Vc_ant := Vc, x += ds, new Ab and Vc.
void avancar_segmentos(EstadoGrao& grao, const DescricaoMotor& motor, double ds);

/// Burning area (m2) and propellant volume left (m3) of one segment after it
/// has burnt back by x; for a tube, its port's area (m2) too.
struct GeometriaSegmento {
  double Ab = 0;
  double volume = 0;
  double porta = 0;
};
/// A segment in closed form (BATES, end burner, rod and tube).
GeometriaSegmento geometria_segmento(const Segmento& s, double x);
/// A shaped port's segment, from its table.
GeometriaSegmento geometria_na_tabela(const Segmento& s, const TabelaPorta& t, double x);

/// Burn-out distance of one segment in closed form, m.
double queima_total_segmento(const Segmento& s);
/// Burn-out distance of a shaped port's segment, m.
double queima_total_na_tabela(const Segmento& s, const TabelaPorta& t);

/// The tables of a motor's shaped ports at its map size, one per distinct
/// shape (the copies of a segment share one), into grao.portas and
/// grao.porta_do_segmento.
void preparar_portas(const DescricaoMotor& motor, EstadoGrao& grao);

/// A segment's port area at ignition, m2 (0 for an end burner).
double area_porta_inicial(const Segmento& s);

/// The propellant loaded, kg, each segment at its propellant's density.
double massa_segmentos(const DescricaoMotor& motor);
/// The propellant volume loaded, m3.
double volume_segmentos(const DescricaoMotor& motor);

/// The widest segment's outer diameter and the stack's length, m.
double diametro_maximo(const DescricaoMotor& motor);
double comprimento_graos(const DescricaoMotor& motor);
