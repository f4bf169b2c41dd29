# Type stubs of the module motor_sim, for editors and type checkers; the
# module's own signatures (inspect.signature) are the same, which
# tests/python/construtor_test.py checks name by name.
from os import PathLike
from typing import Any, Sequence

import numpy
import pandas

__version__: str
CAMPOS: tuple[str, ...]
COLUNAS: tuple[str, ...]

class Erro(Exception):
    arquivo: str
    linha: int
    campo: str
    motivo: str
    texto: str
    codigo_saida: int

class ErroEntrada(Erro): ...
class ErroSaida(Erro, OSError): ...
class ErroMemoria(Erro, MemoryError): ...

_Caminho = str | bytes | PathLike[str] | PathLike[bytes]

class Resultado:
    """Um motor simulado em memoria: o historico, as figuras do relatorio e da curva
    de empuxo, os avisos."""
    @property
    def titulo(self) -> str: ...
    @property
    def parametros(self) -> dict[str, Any]: ...
    @property
    def modelo(self) -> str: ...
    @property
    def historico(self) -> dict[str, numpy.ndarray]: ...
    @property
    def figuras(self) -> dict[str, float]: ...
    @property
    def totais(self) -> dict[str, Any]: ...
    @property
    def nfpa(self) -> dict[str, float]: ...
    @property
    def designacao(self) -> str: ...
    @property
    def classe(self) -> str: ...
    @property
    def fim(self) -> str: ...
    @property
    def passos(self) -> int: ...
    @property
    def avisos(self) -> list[str]: ...
    def __getitem__(self, nome: str) -> numpy.ndarray: ...
    def dataframe(self) -> pandas.DataFrame:
        """O historico como pandas.DataFrame."""
    def curva_empuxo(self) -> numpy.ndarray:
        """(t, F) de cada linha em s e N, depois de (0, 0), como array de 2 colunas."""
    def rocketpy(self) -> dict[str, Any]:
        """Os argumentos de rocketpy.SolidMotor para este motor."""
    def escrever(self, pasta: _Caminho = '.', *, plotar: bool = False, csv: bool = False,
                 eng: bool = False, fabricante: str | None = None,
                 massa_vazia: float | None = None, atrasos: str | None = None,
                 diametro_motor: float | None = None, comprimento_motor: float | None = None,
                 pontos: int | None = None) -> list[str]:
        """Escreve em PASTA/output/ os arquivos que o programa escreveria."""

def simular(parametros: dict[str, Any] | _Caminho | None = None,
            tabela: _Caminho | Sequence[Sequence[float]] | None = None, modelo: str = 'gas', *,
            motor: _Caminho | None = None) -> Resultado:
    """Simula um motor: dict dos 22 campos de entrada.txt, ou o caminho de um
    entrada.txt; ou, com motor=, o caminho de um arquivo de motor ou de um .ric."""

def varrer(texto_ou_caminho: str | _Caminho, processos: int | None = None, *,
           entrada: dict[str, Any] | _Caminho | None = None,
           tabela: _Caminho | Sequence[Sequence[float]] | None = None,
           modelo: str = 'gas') -> pandas.DataFrame:
    """Roda uma varredura e devolve a tabela de varredura.csv como pandas.DataFrame."""

def ler_entrada(caminho: _Caminho) -> dict[str, Any]:
    """Os 22 valores de um entrada.txt como dict."""
