#include "modelbase/DocumentBase.h"

#include "modelbase/AxonettaData.h"

CDocumentBase::CDocumentBase() = default;
CDocumentBase::~CDocumentBase() = default;
