#include "rules/texts.h"
