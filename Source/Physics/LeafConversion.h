// Reads a number out of a data-file leaf that a physics component takes by position: the standard
// conversion, re-raised with the key and the text so that a bad value in a data file can be found.
// The exception types stay the standard ones.
#pragma once

#include <stdexcept>
#include <string>

template <class Convert>
auto ConvertLeaf(const char* key, const std::string& text, Convert convert)
{
    try
    {
        return convert(text);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument(std::string("The key '") + key + "' holds '" + text +
                                    "', which is not a number");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range(std::string("The key '") + key + "' holds '" + text +
                                "', which is out of range");
    }
}
