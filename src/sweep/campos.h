// The fields a sweep can vary: every one of entrada.txt but the title, by its
// name in the program, each either a 64-bit real or a 32-bit integer, and
// the chamber model of --modelo, a choice among names. A sweep of a
// described motor (--motor) varies its own fields: the number of segments,
// each dimension of every segment at once, the exit, the density, and the
// fields of entrada.txt that a described motor has (the throat, the
// numerics, the ambient, Cd, the model), and the step's tolerance of both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/motor.h"
#include "motor/motor.h"

struct CampoVarredura {
  std::string_view nome;
  /// The field of the motor of entrada.txt, a real or an integer.
  double ValoresEntrada::*real = nullptr;
  std::int32_t ValoresEntrada::*inteiro = nullptr;
  /// Set for the model: its values are the names below, kept as their index.
  ModeloCamara Motor::*modelo = nullptr;
  /// Set for a field a described motor has (all those it takes but the
  /// model): applied to the case's copy of the motor, the one value the run
  /// and its checks read.
  void (*no_motor)(DescricaoMotor& motor, double valor) = nullptr;
  /// A field of described motors alone, with no member above: whether it is
  /// a real (else an integer).
  bool so_motor = false;
  bool real_do_motor = false;
  /// Whether a described motor's sweep takes it.
  bool vale_no_motor = false;
  /// A real of the motor of entrada.txt that no line of its file holds
  /// (tol_passo, which --passo gives it); `real_do_motor` is then set too.
  double MotorEspecificado::*do_especificado = nullptr;
};

/// Whether the field's values are reals.
inline bool campo_real(const CampoVarredura& c) { return c.real != nullptr || c.real_do_motor; }

/// Puts a value into a described motor's field (those with no_motor).
void atribuir_no_motor(const CampoVarredura& campo, DescricaoMotor& motor, double valor);

/// The value of a choice field named so, or -1.
int valor_do_nome(const CampoVarredura& campo, std::string_view nome);

/// The field of that name, or null.
const CampoVarredura* campo_por_nome(std::string_view nome);

/// Puts a value into the motor's field: the model, entrada.txt's field or a
/// described motor's (no_motor); an integer field's value is a whole number
/// within 32 bits (the reader makes sure of it).
void atribuir(const CampoVarredura& campo, Motor& motor, double valor);

/// The value as the sweep's CSV shows it: the integer, the name of a choice,
/// or the real in its shortest form that reads back to the same bits
/// (acrescentar_decimal_curto).
void anexar_valor(std::string& destino, const CampoVarredura& campo, double valor);
