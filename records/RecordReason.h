#pragma once
// Why a record file or folder could not be used, in words a parent understands.
#include <string>

#include "records/FileCalls.h"

namespace records {

std::string recordReason(Error error);

}  // namespace records
