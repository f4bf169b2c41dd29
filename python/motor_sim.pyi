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
           modelo: str = 'gas', motor: _Caminho | Motor | None = None) -> pandas.DataFrame:
    """Roda uma varredura e devolve a tabela de varredura.csv como pandas.DataFrame;
    com motor=, a de um arquivo de motor ou de um .ric."""

def ler_entrada(caminho: _Caminho) -> dict[str, Any]:
    """Os 22 valores de um entrada.txt como dict."""

def equilibrio(receita: str, p: float = 6894757.29316836, *, razao_areas: float | None = None,
               pressao_saida: float | None = None) -> dict[str, Any]:
    """O equilibrio quimico de uma receita ("KNO3 65, sorbitol 35") a pressao p (Pa)
    da camara, como motor_sim --equilibrio (1000 psi sem p): camara, garganta e
    saida, c_estrela, razao_areas, Cf, Isp, Isp_vacuo e as fracoes molares."""

class Segmento:
    """Um segmento de grao, da cabeca ao bocal; SI (m)."""
    tipo: str
    d_externo: float
    d_alma: float
    comprimento: float
    inibidas: str
    aletas: int
    largura_aleta: float
    comprimento_aleta: float
    aletas_invertidas: bool
    pontas: int
    comprimento_ponta: float
    largura_ponta: float
    deslocamento_alma: float
    largura_fenda: float
    deslocamento_fenda: float
    comprimento_fenda: float
    d_haste: float
    d_suporte: float
    d_alma_cabeca: float
    d_alma_bocal: float
    poligonos: list[list[tuple[float, float]]]
    def __init__(self, *, tipo: str = 'BATES', d_externo: float, d_alma: float = 0.0,
                 comprimento: float, inibidas: str = 'nenhuma', aletas: int = 0,
                 largura_aleta: float = 0.0, comprimento_aleta: float = 0.0,
                 aletas_invertidas: bool = False, pontas: int = 0,
                 comprimento_ponta: float = 0.0, largura_ponta: float = 0.0,
                 deslocamento_alma: float = 0.0, largura_fenda: float = 0.0,
                 deslocamento_fenda: float = 0.0, comprimento_fenda: float = 0.0,
                 d_haste: float = 0.0, d_suporte: float = 0.0, d_alma_cabeca: float = 0.0,
                 d_alma_bocal: float = 0.0,
                 poligonos: list[list[tuple[float, float]]] = []) -> None: ...

class Faixa:
    """Uma faixa de pressao de um propelente: r = a P^n (m/s, Pa), k, M, T."""
    p_min: float
    p_max: float
    a: float
    n: float
    k: float
    M: float
    T: float
    def __init__(self, *, p_min: float, p_max: float, a: float, n: float, k: float, M: float,
                 T: float) -> None: ...

class Segmentos(list[Segmento]): ...
class Faixas(list[Faixa]): ...

class Propelente:
    """O propelente: do usuario (faixas), embutido (0 a 3) ou da tabela."""
    nome: str
    massa_especifica: float
    embutido: int
    a: float
    n: float
    Et: float
    faixas: Faixas
    def __init__(self, *, nome: str = '', massa_especifica: float,
                 faixas: Sequence[Faixa] = ..., embutido: int = -1, a: float = 0.0,
                 n: float = 0.0, Et: float = 1.0) -> None: ...
    @staticmethod
    def da_tabela(nome: str) -> Propelente: ...

class Bocal:
    """O bocal, SI (m, graus); a geometria liga as perdas."""
    garganta: float
    saida: float
    semiangulo: float
    comprimento_garganta: float
    eficiencia: float
    Cd: float
    @property
    def com_perdas(self) -> bool: ...
    def __init__(self, *, garganta: float, saida: float = 0.0, semiangulo: float = 0.0,
                 comprimento_garganta: float = 0.0, eficiencia: float = 1.0,
                 Cd: float = 1.0) -> None: ...

class Motor:
    """Um motor descrito, de um arquivo de motor, de um .ric ou dos argumentos."""
    titulo: str
    segmentos: Segmentos
    propelente: Propelente
    bocal: Bocal
    dt: float
    tol_passo: float
    max_passos: int
    max_iter: int
    tol: float
    relax: float
    ho: float
    p_atm: float
    def __init__(self, caminho: _Caminho | None = None, *,
                 segmentos: Sequence[Segmento] | None = None,
                 propelente: Propelente | str | None = None, bocal: Bocal | None = None,
                 dt: float | None = None, p_atm: float | None = None) -> None: ...
    def propelente_do_segmento(self, indice: int) -> Propelente: ...
    def dar_propelente_ao_segmento(self, indice: int,
                                   propelente: Propelente | str | None) -> None: ...
    def verificar(self) -> None: ...
    def simular(self, modelo: str = 'gas') -> Resultado: ...
    def varrer(self, texto_ou_caminho: str | _Caminho, processos: int | None = None, *,
               modelo: str = 'gas') -> pandas.DataFrame: ...
    def escrever_motor(self, caminho: _Caminho) -> None: ...
    def escrever_ric(self, caminho: _Caminho) -> list[str]: ...
