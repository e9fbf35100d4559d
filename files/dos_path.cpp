#include "files/dos_path.h"

#include <cctype>
#include <system_error>

#include "model/cp437.h"

namespace rux {

namespace fs = std::filesystem;

namespace {

// As DOS compared names: in its capitals, so PKÖ.RXM finds pkö.rxm.
bool sameIgnoringCase(const std::string& a, const std::string& b) { return dosUpperCase(a) == dosUpperCase(b); }

// The entry of directory named component, as typed or else in another case.
fs::path matchComponent(const fs::path& directory, const std::string& component) {
  std::error_code ec;
  fs::path exact = directory / component;
  if (fs::exists(exact, ec) || component == "." || component == "..") return exact;
  for (fs::directory_iterator it(directory.empty() ? fs::path(".") : directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (sameIgnoringCase(name, component)) return directory / name;
  }
  return exact;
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

fs::path resolveDosPath(const std::string& dosName) {
  std::string name = cp437ToUtf8(dosName);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.erase(0, 2);
  for (char& c : name)
    if (c == '\\') c = '/';
  fs::path result = !name.empty() && name[0] == '/' ? fs::path("/") : fs::path();
  std::size_t start = 0;
  while (start <= name.size()) {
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
