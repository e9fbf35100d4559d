#include "files/dos_path.h"

#include <cctype>
#include <system_error>

#include "model/cp437.h"

namespace rux {

namespace fs = std::filesystem;

namespace {

// As DOS compared names: in its capitals, so PKÖ.RXM finds pkö.rxm.
bool sameIgnoringCase(const std::string& a, const std::string& b) { return dosUpperCase(a) == dosUpperCase(b); }

bool entryExists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of directory named component, as typed, else in another case, else the entry
// that code page 437 shows as component: the file list shows a name whose characters code
// page 437 lacks with stand-ins, and picking it must open that file.
fs::path matchComponent(const fs::path& directory, const std::string& component) {
  std::error_code ec;
  fs::path exact = directory / component;
  if (entryExists(exact) || component == "." || component == "..") return exact;
  fs::path shownAs;
  for (fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (sameIgnoringCase(name, component)) return directory / name;
    if (shownAs.empty() && utf8ToCp437(name) == utf8ToCp437(component)) shownAs = directory / name;
  }
  return shownAs.empty() ? exact : shownAs;
}

// '*' matches any run, '?' one character; letters compare without case.
bool wildcardMatch(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') return wildcardMatch(pattern + 1, name) || (*name && wildcardMatch(pattern, name + 1));
  if (*name == '\0') return false;
  if (*pattern != '?' &&
      std::toupper(static_cast<unsigned char>(*pattern)) != std::toupper(static_cast<unsigned char>(*name)))
    return false;
  return wildcardMatch(pattern + 1, name + 1);
}

}  // namespace

// A name the file list gave (its folder and a file's own name) holds the file's name as it
// is, whatever characters it has: a '\\' or a ':' in it is part of the name. So after each
// folder the rest of the name is first taken as it is, and the DOS rules apply when no such
// file exists.
fs::path resolveDosPath(const std::string& dosName) {
  const std::string typed = cp437ToUtf8(dosName);
  if (!typed.empty() && entryExists(typed)) return typed;
  std::string name = typed;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.erase(0, 2);
  const std::string asGiven = name;
  for (char& c : name)
    if (c == '\\') c = '/';
  fs::path result = !name.empty() && name[0] == '/' ? fs::path("/") : fs::path();
  std::size_t start = result.empty() ? 0 : 1;
  while (start <= name.size()) {
    if (start < name.size() && entryExists(result / asGiven.substr(start))) return result / asGiven.substr(start);
    std::size_t slash = name.find('/', start);
    std::string component = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!component.empty()) result = matchComponent(result, component);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return result;
}

bool dosFileExists(const std::string& dosName) {
  std::error_code ec;
  return fs::is_regular_file(resolveDosPath(dosName), ec);
}

std::vector<std::string> findFiles(const std::string& dosDirectory, const std::string& pattern) {
  std::vector<std::string> names;
  fs::path directory = dosDirectory.empty() ? fs::path(".") : resolveDosPath(dosDirectory);
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (wildcardMatch(pattern.c_str(), name.c_str())) names.push_back(utf8ToCp437(name));
  }
  return names;
}

}  // namespace rux
