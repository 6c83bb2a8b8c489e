/*
 * Defaults the constructor and destructor here, where the data class's header is included.
 */
#include "app/base/DocumentBase.h"

#include "app/base/AxonettaData.h"

CDocumentBase::CDocumentBase() = default;
CDocumentBase::~CDocumentBase() = default;
