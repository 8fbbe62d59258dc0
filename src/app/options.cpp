#include "app/options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <stdexcept>

#include "platform/station_error.h"

namespace vantrel {
namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "Vantrel: %s\nTry 'vantrel --help'.\n", message.toLocal8Bit().constData());
  return 2;
}

}  // namespace

std::variant<Options, int> ParseOptions(const std::vector<std::string>& arguments) {
  QCoreApplication::setApplicationName("vantrel");
  QCoreApplication::setApplicationVersion(VANTREL_VERSION);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Station console for video meteor observers: publishes the station's meteors one by one.");
  const QCommandLineOption help(QStringList{"h", "help"}, "Shows this help.");
  const QCommandLineOption version(QStringList{"v", "version"}, "Shows the version.");
  const QCommandLineOption headless("headless",
                                    "Runs the station without a window: changes on stdout, "
                                    "failures on stderr, operator edits (Edit13=2) on stdin.");
  const QCommandLineOption driveC("drive-c", "The folder that stands for drive C:.", "DIR");
  const QCommandLineOption batchRunner(
      "batch-runner", "Runs .bat and .cmd scripts that are not executable (e.g. \"wine cmd /c\").",
      "COMMAND");
  const QCommandLineOption timeScale(
      "time-scale", "Runs the station's clock, timers and waits N times as fast.", "N", "1");
  const QCommandLineOption startTime("start-time", "The station clock starts at this local moment.",
                                     "YYYY-MM-DD hh:mm:ss");
  const QCommandLineOption ftpHost("ftp-host", "The upload server's host name.", "NAME");
  const QCommandLineOption demo("demo",
                                "Runs a demo station (MetRec and the upload tools simulated) in "
                                "DIR; without DIR, in a new temporary folder.",
                                "DIR");
  QCommandLineOption demoHere("demo-temp");
  demoHere.setFlags(QCommandLineOption::HiddenFromHelp);
  const QCommandLineOption initStation(
      "init-station", "Creates what a station named NAME needs on drive C:.", "NAME");
  const QCommandLineOption report(
      "report", "Writes the night report of night YYYYMMDD from its journal and the log copy.",
      "YYYYMMDD");
  for (const auto& option : {help, version, headless, driveC, batchRunner, timeScale, startTime,
                             ftpHost, demo, demoHere, initStation, report})
    parser.addOption(option);

  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromLocal8Bit(argument.c_str());
  // "--demo" alone runs in a temporary folder.
  for (qsizetype i = 1; i < list.size(); ++i) {
    const bool last = i + 1 == list.size();
    if (list[i] == "--demo" && (last || list[i + 1].startsWith("-"))) list[i] = "--demo-temp";
  }
  if (!parser.parse(list)) return Fail(parser.errorText());
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    text.replace("<executable_name>", "vantrel");
    text.replace("--demo <DIR>", "--demo [DIR]");
    text +=
        "\nSettings: C:\\Vantrel\\Vantrel.ini ([Upload] FtpHost=..., CatchUp=1; [Station]\n"
        "Resume=1, FollowLogRestart=1, Journal=1, Report=1, DriveC=..., BatchRunner=...), on drive "
        "C:.\n"
        "Drive C: is, unless --drive-c names it: the folder in VANTREL_DRIVE_C, then\n"
        "$WINEPREFIX/drive_c, then ~/.wine/drive_c (on Windows, the real drive).\n";
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("vantrel %s\n", VANTREL_VERSION);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return Fail("unexpected argument: " + parser.positionalArguments().first());

  Options options;
  options.executable = arguments.empty() ? "vantrel" : arguments.front();
  options.headless = parser.isSet(headless);
  options.driveC = parser.value(driveC).toStdString();
  options.batchRunner = parser.value(batchRunner).toStdString();
  bool ok = false;
  options.timeScale = parser.value(timeScale).toDouble(&ok);
  if (!ok || options.timeScale <= 0) return Fail("--time-scale takes a number above 0");
  options.timeScaleGiven = parser.isSet(timeScale);
  if (parser.isSet(startTime)) {
    try {
      options.startTime = ParseLocalTime(parser.value(startTime).toStdString());
    } catch (const StationError& error) {
      return Fail(QString("--start-time: ") + error.what());
    }
  }
  if (parser.isSet(ftpHost)) options.ftpHost = parser.value(ftpHost).toStdString();
  options.demo = parser.isSet(demo) || parser.isSet(demoHere);
  options.demoDirectory = parser.value(demo).toStdString();
  if (parser.isSet(initStation)) options.initStation = parser.value(initStation).toStdString();
  if (parser.isSet(report)) options.reportNight = parser.value(report).toStdString();
  return options;
}

}  // namespace vantrel
