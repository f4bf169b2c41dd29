#include "assinaturas_python.h"

void dar_assinaturas(py::module_& m) {
  // Run once at import, in a namespace of its own; it touches only the
  // module's attributes and its classes' methods.
  py::dict ns;
  ns["modulo"] = m;
  py::exec(R"PY(
import ast
import inspect
import re

P = inspect.Parameter


class _Texto:
    """A default that is no literal, shown as pybind11 wrote it."""

    def __init__(self, texto):
        self.texto = texto

    def __repr__(self):
        return self.texto


def _anotacao(no):
    if no is None:
        return P.empty
    # py::handle is any Python object.
    return ast.unparse(no).replace("handle", "object")


_OPACO = "<um objeto>"


def _padrao(no):
    try:
        valor = ast.literal_eval(no)
    except ValueError:
        return _Texto(ast.unparse(no))
    return _Texto("...") if valor == _OPACO else valor


def _assinatura(f):
    primeira = (getattr(f, "__doc__", None) or "").split("\n", 1)[0]
    nome = getattr(f, "__name__", "")
    if not nome or not primeira.startswith(nome + "("):
        return None  # an overloaded function, or one without its line
    # A default pybind11 can only show as its object's repr, <...>.
    parametros = re.sub(r"<[^<>]*>", repr(_OPACO), primeira[len(nome):])
    try:
        arvore = ast.parse("def _f" + parametros + ": pass").body[0]
    except SyntaxError:
        return None
    a = arvore.args
    posicionais = a.posonlyargs + a.args
    sem_padrao = len(posicionais) - len(a.defaults)
    ps = []
    for i, x in enumerate(posicionais):
        d = _padrao(a.defaults[i - sem_padrao]) if i >= sem_padrao else P.empty
        ps.append(P(x.arg, P.POSITIONAL_OR_KEYWORD, default=d, annotation=_anotacao(x.annotation)))
    for x, d in zip(a.kwonlyargs, a.kw_defaults):
        ps.append(P(x.arg, P.KEYWORD_ONLY, default=P.empty if d is None else _padrao(d),
                    annotation=_anotacao(x.annotation)))
    return inspect.Signature(ps, return_annotation=_anotacao(arvore.returns))


def _embrulhada(f, dono):
    assinatura = _assinatura(f)
    if assinatura is None:
        return None

    def chamada(*args, **kwargs):
        return f(*args, **kwargs)

    chamada.__name__ = f.__name__
    chamada.__qualname__ = (dono + "." if dono else "") + f.__name__
    chamada.__module__ = modulo.__name__
    chamada.__doc__ = f.__doc__.split("\n", 1)[1].lstrip("\n") if "\n" in f.__doc__ else ""
    chamada.__signature__ = assinatura
    chamada.__wrapped__ = f
    return chamada


for _nome, _valor in list(vars(modulo).items()):
    if _nome.startswith("_"):
        continue
    if type(_valor).__name__ == "builtin_function_or_method":
        _e = _embrulhada(_valor, "")
        if _e is not None:
            setattr(modulo, _nome, _e)
    elif isinstance(_valor, type) and _valor.__module__ == modulo.__name__ and \
            not issubclass(_valor, BaseException):
        for _m, _f in list(vars(_valor).items()):
            # __init__ too: inspect.signature(classe) reads it.
            if (_m.startswith("_") and _m != "__init__") or \
                    type(_f).__name__ != "instancemethod":
                continue
            _e = _embrulhada(_f.__func__, _valor.__name__)
            if _e is not None:
                setattr(_valor, _m, _e)
)PY",
           ns);
}
