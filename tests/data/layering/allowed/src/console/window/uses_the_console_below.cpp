#include "console/pipeline/publisher.h"
#include "console/records/publication_ledger.h"
#include "console/station_view.h"
