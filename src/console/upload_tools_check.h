#pragma once

#include <string>
#include <vector>

namespace vantrel {

class TForm1;

// What the upload script that the station writes will call and cannot find:
// the ftp script and login.cfg, the image converter, and (where the program
// path can be searched) sleep, ftp and ncftpput. Each text says what is
// missing and what follows from it.
std::vector<std::string> UploadToolProblems(TForm1& form);

// Tells the operator, in one note, what UploadToolProblems finds.
void CheckUploadTools(TForm1& form);

}  // namespace vantrel
