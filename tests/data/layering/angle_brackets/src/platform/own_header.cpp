#include <console/tform1.h>
