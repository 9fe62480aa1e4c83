// Stands alone: it includes what it uses.
#include "Unit.h"

int volumeOf()
{
    return 8 * kUnit;
}
