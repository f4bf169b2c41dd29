// The port of a shaped segment as the pieces its map is drawn from: the
// core, fins, star points, slots and chords of the peer's grain types, and
// the builder's polygons, in the cross-section with the grain's centre at
// the origin.
#pragma once

#include "grain/mapa_porta.h"
#include "input/motor.h"

/// Whether a segment's port is burnt back on a map.
bool porta_no_mapa(TipoSegmento tipo);

/// The port at ignition of a segment for which porta_no_mapa holds.
FormaPorta forma_da_porta(const Segmento& s);

/// The port's area at ignition within the grain's outer circle, m2, by
/// the lengths of the port on 2^16 lines across it (the map's own lines,
/// finer): independent of the map's size.
double area_da_forma(const FormaPorta& forma);
