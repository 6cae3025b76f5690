#include "controls/EigeneKonstanten.h"
