// The program's version, from the project's build (CMake's project version):
// shown by --versao and written into the exported motor files.
#pragma once

#ifndef MOTOR_SIM_VERSAO
#define MOTOR_SIM_VERSAO "0"
#endif

inline constexpr const char* kVersaoPrograma = MOTOR_SIM_VERSAO;
