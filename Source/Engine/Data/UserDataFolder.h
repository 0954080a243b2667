// The one folder the game writes its files to (high scores, action recordings): "Orbrisk" below the
// user's local application-data folder, created with its parents on first use.
#pragma once

#include <string>

// The folder's path, without a final "/". Raises std::runtime_error ("Unable to access Application
// Data path for file writing; base folder structure is not present.", followed by the folder that
// could not be created or the missing variables) when the folder cannot be found or created, rather than returning a path that would put files at the file-system root.
std::string GetUserDataFolder();

// GetUserDataFolder() + "/" + fileName.
std::string GetUserDataFilePath(const std::string& fileName);

// UTF-8 text of a wide string (one code point per wchar_t, as on this platform). A value that is
// no Unicode scalar value (a surrogate half, or above U+10FFFF) becomes U+FFFD, the replacement
// character, rather than ill-formed bytes.
std::string WideToUtf8(const std::wstring& wide);
