#include "setup/LoadFailureText.h"

#include "file/SystemText.h"

std::string DescribeLoadFailure(const XmlLoadError& error)
{
    switch (error.failure)
    {
    case XmlLoadFailure::NoParser:
        return "no XML parser (MSXML) could be started: " + StatusText(error.status);
    case XmlLoadFailure::CannotRead:
        return "cannot be read: " + SystemText(error.systemError);
    case XmlLoadFailure::Empty:
        return "the file is empty";
    case XmlLoadFailure::NotWellFormed:
        return error.reason.empty() ? "not well-formed" : "not well-formed: " + error.reason;
    case XmlLoadFailure::HasDtd:
        return "it has a DTD (<!DOCTYPE>), which tavik refuses";
    case XmlLoadFailure::TooDeep:
        return "its elements are nested deeper than " + std::to_string(kMaxElementDepth) +
               " levels, which tavik refuses";
    case XmlLoadFailure::ParserFailed:
        return "the XML parser failed on it: " + StatusText(error.status);
    case XmlLoadFailure::None:
        break;
    }
    return "loaded";
}
