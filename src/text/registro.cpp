#include "text/registro.h"
