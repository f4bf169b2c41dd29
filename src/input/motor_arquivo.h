// The motor file: a text of sections ([grao], [propelente], [faixa],
// [bocal], [camara], [simulacao]) holding one "chave = valor" a line, each
// value with its unit or in the key's stated unit; '#' starts a comment.
// Every failure is an ErroES naming the file, the line, the key and the value.
#pragma once

#include <string>
#include <string_view>

#include "input/motor.h"

struct Avisos;

/// Reads and checks the motor file at `caminho`. What it reads other than
/// the writer may have meant (a length without its unit) goes to `avisos`,
/// when given.
DescricaoMotor ler_motor_arquivo(const std::string& caminho, Avisos* avisos = nullptr);
/// The same from text in memory, named `nome` in the messages.
DescricaoMotor ler_motor_texto(const std::string& nome, const std::string& conteudo,
                               Avisos* avisos = nullptr);

/// A segment's type by its name in the motor file or the peer's
/// ("finocyl" or "Finocyl"); false for neither.
bool tipo_segmento_do_nome(std::string_view nome, TipoSegmento& tipo);
