/*
 * Raises the current exception again inside a try block and lets the catch clauses sort it by
 * type. Their order matters: DataNode's own errors derive from Tracer::Exception, so they must be
 * caught before it.
 */
#include "Engine/Data/DataFileContext.h"

#include <ostream>
#include <stdexcept>

#include "Engine/Data/DataNode.h"
#include "Engine/Core/Tracer.h"

void RethrowWithDataContext(const std::string& context)
{
    try
    {
        throw;
    }
    catch (const Tracer::BadFile&)
    {
        throw;
    }
    catch (const DataNode::BadDocument&)
    {
        throw;
    }
    catch (const DataNode::MissingValues& error)
    {
        throw DataNode::MissingValues(context, error);
    }
    catch (const Tracer::Exception& error)
    {
        GetActiveTracer()
            .SetModeForLine(Tracer::kModeVerbose)
            .SetKindForLine(Tracer::kKindError)
            .WriteString(context + ": " + error.what())
            .EndLine(std::endl);
        // A bare throw keeps the derived type, which throwing error itself would cut down to
        // Tracer::Exception.
        throw;
    }
    catch (const std::invalid_argument& error)
    {
        throw std::invalid_argument(context + ": " + error.what());
    }
    catch (const std::out_of_range& error)
    {
        throw std::out_of_range(context + ": " + error.what());
    }
}
