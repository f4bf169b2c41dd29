// What the readers of a described motor share: its check, the defaults of
// its numerics, the command line's choices over its file's, the names of
// its kinds. A motor file (motor_arquivo.h) and an openMotor .ric file
// (ric.h) both fill the one description (motor/motor.h), checked by
// verificar_motor, so that they give the same run.
#pragma once

#include <cstdint>
#include <string>

#include "input/parametros.h"
#include "input/porta_segmento.h"
#include "motor/motor.h"

struct Avisos;

/// The models of a described motor that the command line chooses over its
/// file's (--separacao, --erosao).
struct EscolhasMotor {
  bool com_separacao = false;
  SeparacaoBocal separacao = SeparacaoBocal::nenhuma;
  bool com_erosao = false;
  ModeloErosao erosao = ModeloErosao::nenhum;
  /// --passo: the tolerance of the error-controlled step, 0 for the fixed
  /// step; for entrada.txt as well.
  bool com_passo = false;
  double tol_passo = 0;
};

/// `motor` with the choices; throws ErroES naming the motor's file when
/// Lenoir-Robillard is chosen without its alfa and beta.
void aplicar_escolhas(DescricaoMotor& motor, const EscolhasMotor& escolhas);

const char* nome_erosao(ModeloErosao modelo);

/// Sets the numerics and the ambient to those defaults: what every reader
/// of a described motor starts from before the file states its own.
void por_numericos_padrao(DescricaoMotor& motor);

/// Checks what no motor can have (a dimension not above 0, a core as wide as
/// its grain, no grain or more than kMaximoSegmentos, no band or overlapping
/// bands, a band with a value not above 0, an exit narrower than the throat,
/// numerics out of range) and throws ErroES naming the file, the line (that
/// of the key in `linhas`, when given, else the segment's), the field and
/// the value.
void verificar_motor(const DescricaoMotor& motor, const LinhasMotor* linhas = nullptr);

/// The single run's check of its motor, and of every case of a sweep: the
/// values of entrada.txt warned about into `avisos` (verificar_parametros,
/// naming the lines `linhas` holds), a described motor refused on any value
/// no motor can have (verificar_motor, throwing ErroES at its own lines).
void verificar_motor_da_corrida(const Motor& motor, const LinhasParametros& linhas,
                                Avisos& avisos);

/// The title from a path: the name without its folders and its last
/// extension.
std::string titulo_do_arquivo(const std::string& caminho);

/// The prefix by which the checks and the reader's lines name the fields of
/// DescricaoMotor::propelentes[indice]: "propelente 2: " for the first, the
/// file's second [propelente].
std::string prefixo_propelente(std::size_t indice);

const char* nome_tipo_segmento(TipoSegmento tipo);
const char* nome_faces_inibidas(FacesInibidas faces);
const char* nome_separacao(SeparacaoBocal separacao);
