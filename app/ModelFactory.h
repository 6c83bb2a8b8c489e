// Creates the data object and the two views of a model by its index (0 to 6), by the
// class names of the table of models.
#pragma once

#include <memory>

class CAxonettaData;
class CBaseSetup;
class CBaseResults;

std::unique_ptr<CAxonettaData> CreateModelDataObject(int model);
// Null for an index outside 0 to 6.
CBaseSetup* CreateSetupView(int model);
CBaseResults* CreateResultsView(int model);
