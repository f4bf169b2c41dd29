// The physical constants of the model, in one place for every room.
#pragma once

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kGravidade = 9.80665;  ///< standard gravity, m/s2
