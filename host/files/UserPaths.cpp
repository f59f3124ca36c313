/*
 * Turns a file name the user typed into a path inside the Windows environment. A path of this
 * machine starting with '/' is refused with a hint to use drive Z:. Text with '\' or ':' is kept
 * as it is, and a bare name goes into the user's Documents folder.
 */
#include "host/files/UserPaths.h"

#include "host/files/WinPath.h"
#include "platform/core/RuntimeError.h"
#include "platform/environment/Environment.h"

namespace host {

std::string DocumentsFolder() {
  return "C:\\Users\\" + platform::environment::Current().userName() + "\\Documents";
}

std::string UserFilePath(std::string_view typed) {
  const std::string name(typed);
  if (!name.empty() && name.front() == '/') {
    platform::Raise(platform::err::InvalidProcedureCall,
                    "\"" + name + "\" is a path of this machine: its files are on drive Z:, so write Z:" +
                        NormalizeWindowsPath(name) + " (a bare name is in " + DocumentsFolder() + ").");
  }
  if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return name;
  return JoinPath(DocumentsFolder(), name);
}

std::string UserSavePath(std::string_view typed, std::string_view extension) {
  std::string path = UserFilePath(typed);
  const std::string name = SplitPath(NormalizeWindowsPath(path)).name;
  // The extension is added only when the last part has no '.' or ':'. For example, "report"
  // becomes "report" plus the extension, while "report.old" stays as it is.
  if (!name.empty() && name.find_first_of(".:") == std::string::npos) path += extension;
  return path;
}

}  // namespace host
