#include <QCoreApplication>
#include <clocale>
#include <cstdlib>
#include <variant>

#include "app/headless_runner.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const auto parsed = vantrel::ParseOptions(std::vector<std::string>(argv, argv + argc));
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  const auto& options = std::get<vantrel::Options>(parsed);
  QCoreApplication app(argc, argv);
  return vantrel::RunHeadless(options);
}
