// Where code not yet moved to the File part finds the file handle's owner:
// the command line still includes it here.
#pragma once

#include "file/FileHandle.h"

namespace xml
{
using file::CFileHandle;
} // namespace xml
