// Where code not yet moved to the File part finds reading a file whole: the
// command line and the window's and installers' tests still include it here.
#pragma once

#include "file/WholeFile.h"

namespace xml
{
using file::ReadWholeFile;
} // namespace xml
