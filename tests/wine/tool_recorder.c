/* A Windows stand-in for an outside tool (sleep, i_view32, ftp, ncftpput):
   appends its name and its arguments, as the calling script wrote them, to
   c:\record.txt. i_view32 also notes whether the snapshot reached the upload folder. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static const char* SkipProgram(const char* line) {
  if (*line == '"') {
    const char* end = strchr(line + 1, '"');
    line = end ? end + 1 : line + strlen(line);
  } else {
    while (*line && *line != ' ' && *line != '\t') ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  return line;
}

int main(void) {
  char path[MAX_PATH];
  GetModuleFileNameA(NULL, path, MAX_PATH);
  char* name = strrchr(path, '\\') ? strrchr(path, '\\') + 1 : path;
  char* dot = strrchr(name, '.');
  if (dot) *dot = '\0';
  FILE* record = fopen("c:\\record.txt", "ab");
  if (!record) return 1;
  fprintf(record, "%s %s\r\n", name, SkipProgram(GetCommandLineA()));
  if (_stricmp(name, "i_view32") == 0 &&
      GetFileAttributesA("c:\\vantrel\\upload\\HUBU150.bmp") != INVALID_FILE_ATTRIBUTES)
    fprintf(record, "snapshot copied\r\n");
  fclose(record);
  return 0;
}
