// Puts the data file (and the object or element) into the error raised while reading it, so a
// bad value in a level or archetype file can be found without a debugger.
#pragma once

#include <string>

// Called inside a catch block: raises the exception being handled again with the context.
// std::invalid_argument, std::out_of_range and DataNode::MissingValues are raised again as the
// same type with the context in front of their message; the game's other exceptions keep their type and message
// and the context is written to the tracer as an error line first; errors that already name
// their file (Tracer::BadFile, DataNode::BadDocument) and all others pass unchanged.
[[noreturn]] void RethrowWithDataContext(const std::string& context);
