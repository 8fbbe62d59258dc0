#include <QWidget>
#include "app/entry.h"
