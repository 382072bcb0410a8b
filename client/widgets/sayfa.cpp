#include "sayfa.h"
