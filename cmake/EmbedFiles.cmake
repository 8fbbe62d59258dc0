# Writes a C++ source that holds the bytes of FILES, for the station kit:
#   cmake -DFILES="a|b" -DOUTPUT=kit_data.cpp -P EmbedFiles.cmake
# Each file is found by its name through vantrel::EmbeddedStationKit().
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
set(arrays "")
set(index 0)
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kFile${index}[] = {${bytes} 0};\n")
  string(APPEND entries "      {\"${name}\", {kFile${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
     "// Generated from the station kit by cmake/EmbedFiles.cmake.\n"
     "#include \"app/station_kit.h\"\n\n"
     "namespace vantrel {\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
     "const std::map<std::string_view, std::string_view>& EmbeddedStationKit() {\n"
     "  static const std::map<std::string_view, std::string_view> files{\n${entries}  };\n"
     "  return files;\n}\n\n}  // namespace vantrel\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
