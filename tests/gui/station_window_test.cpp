/*
 * Drives the station's window with typed keys, pasted text, clicks and closing, then compares what
 * the widgets show with what the form behind them holds. A WindowStation wires a real TForm1,
 * session and window to a temporary drive, a recording launcher and a fake upload server. Input
 * goes from a widget, or straight from OperatorEdit, through the session to the form, and the
 * answer comes back as widget text, a status line or an error box. The form's ticks and waits are
 * called inside RunInTurn. Time is virtual except in the two tests about waits, which need events
 * to arrive while a wait is in progress.
 */
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

#include "app/scaled_clock.h"
#include "app/station_stop.h"
#include "console/window/form_inspector.h"
#include "console/window/tform1.h"
#include "platform/date_time_text.h"
#include "platform/file_system.h"
#include "gui/error_box.h"
#include "gui/gui_waiter.h"
#include "gui/station_driver.h"
#include "gui/station_window.h"
#include "support/fake_ftp.h"
#include "support/metrec_log.h"
#include "support/recording_launcher.h"
#include "support/temp_drive.h"
#include "support/virtual_clock.h"

using namespace vantrel;

namespace {

// The date must match the 20261214 folder that WindowStation makes, and the log entry of 20:01:00
// used below lies one minute after this time.
const LocalTime kStart = FromCivil(2026, 12, 14, 20, 0, 0);

// A station in its window on a temporary drive C:. Its time moves only as the
// station waits, and waits return at once, so that no tick falls due while a
// test looks at the window; with `realScale`, its time is real time running
// that many times as fast, and waits keep the window painting.
struct WindowStation {
  // Both kinds of clock and waiter are built whatever `realScale` is; the references `clock` and
  // `waiter` then pick one pair. The casts give the two branches of each conditional a common base
  // type, without which it would not compile.
  explicit WindowStation(std::optional<double> realScale = std::nullopt,
                         StationSettings settings = {})
      : virtualClock(kStart),
        scaledClock(realScale.value_or(1), kStart),
        guiWaiter(realScale.value_or(1)),
        clock(realScale ? static_cast<StationClock&>(scaledClock) : virtualClock),
        waiter(realScale ? static_cast<Waiter&>(guiWaiter) : virtualClock),
        launcher([this] { return clock.ElapsedMs(); }),
        fileSystem(DriveC(drive.root())),
        session(clock, realScale.value_or(1), driver),
        stop(session, std::make_unique<testing::RecordingLauncher>([] { return 0; })),
        window(driver, session, stop) {
    // The drive is filled before the form is built and started, so that start-up finds the night's
    // folder, the station name and the image converter's path in place.
    drive.MakeDir("metrec/data/20261214");
    drive.MakeDir("Vantrel/upload");
    drive.Write("Vantrel/Vantrel_init.txt", "HUBU1\r\n");
    drive.Write("Program Files/IrfanView/i_view32.exe", "");
    // The fake server works on the same upload folder as the station, so both sides see one set of
    // files.
    ftp.uploadFolder = drive.root() / "Vantrel" / "upload";
    form = std::make_unique<TForm1>(StationServices{.clock = clock,
                                                    .waiter = waiter,
                                                    .launcher = launcher,
                                                    .fileSystem = fileSystem,
                                                    .dateTimeText = dateTimeText,
                                                    .view = window,
                                                    .poster = session,
                                                    .ftpHost = "ftp.station.net",
                                                    .ftp = &ftp},
                                    settings);
    // The session takes the driver in its constructor and the form takes the session as its
    // poster, so neither link back can be made until both ends exist. Both must be made before
    // Start.
    driver.Attach(session);
    session.Attach(*form);
  }
  // Start-up and showing share one turn, with the form started first, so the window appears with
  // its boxes and lists already filled.
  void Start() {
    session.RunInTurn([this] {
      form->Start();
      window.ShowCentered();
    });
  }
  // On a loaded machine real time may run past the first check or upload tick.
  void StopCheckAndUploadTicks() {
    // Edit11 is a period in seconds, so 86400 puts the next upload tick a day of station time
    // away, which is 72 real minutes at a scale of 20. A 0 would not do for that box, as it raises
    // a period below 30 to 30.
    session.OperatorEdit(ControlId::Edit12, "0");
    session.OperatorEdit(ControlId::Edit11, "86400");
  }
  // Looks a widget up by its object name and class, and returns null if no widget has both.
  template <typename T>
  T* Find(const char* name) {
    return window.findChild<T*>(name);
  }

  // Members are built in this order and destroyed in reverse. The drive comes first because the
  // file system needs its root, the clocks and waiters precede the references bound to them, and
  // the form comes last so that it goes away while the window, session and services it uses still
  // exist.
  testing::TempDrive drive;
  testing::VirtualClock virtualClock;
  ScaledClock scaledClock;
  GuiWaiter guiWaiter;
  StationClock& clock;
  Waiter& waiter;
  testing::RecordingLauncher launcher;
  testing::FakeFtpConnector ftp;
  HostFileSystem fileSystem;
  FixedDateTimeText dateTimeText;
  StationDriver driver;
  StationLoop session;
  // Has a RecordingLauncher of its own, so a script launched through it would not show up in
  // `launcher`, whose paths the closing test reads.
  StationStop stop;
  StationWindow window;
  std::unique_ptr<TForm1> form;
};

// Hidden boxes are left out because a closed box can stay among the top-level widgets until Qt
// deletes it, and would otherwise be counted beside its successor.
QList<QMessageBox*> OpenErrorBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) boxes << box;
  return boxes;
}

// Enters a whole text at once, as a paste or an input method does.
void EnterAtOnce(QLineEdit* edit, const QString& text) {
  // Selecting first makes the commit replace the old text. The edit then sees one change: "10"
  // arrives whole, whereas typed by key its "1" would already have become 30 and the "0" would
  // have made it 300.
  edit->selectAll();
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(edit, &event);
}

}  // namespace

// QtTest runs the private slots as tests, apart from cleanup, which it calls after a test, and the
// _data slot, which feeds rows to the test of the same name. Each test builds its own
// WindowStation, so no station state passes between them.
class StationWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // OpenErrorBoxes looks across the whole application, so a box left open here would be counted by
  // the next test that expects exactly one.
  void cleanup() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(widget)) widget->close();
  }

  void controlsStandWhereTheWindowPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    // The caption is the expected text of a label, edit or check box, compared character by
    // character, double spaces included. For the list boxes it is not compared and stays empty,
    // while the empty caption of Edit10 is a real expectation: the station name is not there
    // before Start.
    const struct {
      const char* name;
      int left, top, width, height;
      const char* caption;
    } rows[] = {
        {"Label1", 16, 336, 107, 13, "Log of read Metrec.log"},
        {"Label2", 8, 32, 66, 13, "Állomás neve:"},
        {"Label3", 8, 8, 53, 13, "Pontos idő:"},
        {"Label4", 432, 40, 71, 13, "File vizsgálat(s)"},
        {"Label5", 432, 16, 50, 13, "Feltöltés(s)"},
        {"Label6", 24, 528, 72, 13, "Log of Uploads"},
        {"Label7", 472, 96, 118, 13, "Upload könyvtár tartalma"},
        {"Label8", 328, 32, 66, 13, "Actual Meteor"},
        {"Label9", 8, 56, 71, 13, "Metrec copied:"},
        {"Label10", 144, 128, 72, 13, "Aktuális dátum:"},
        {"Label11", 8, 128, 65, 13, "Alap könyvtár"},
        {"Label12", 8, 232, 183, 13, "IItt nézi végig a dátumos  könyvtárakat"},
        {"Label13", 8, 272, 223, 13, "Ha létezik napi könyvtár, ez a teljes elérési útja:"},
        {"Edit1", 8, 144, 129, 21, "c:\\metrec\\data"},
        {"Edit2", 144, 144, 145, 21, "Edit2"},
        {"Edit3", 144, 168, 145, 21, "Edit3"},
        {"Edit5", 8, 288, 281, 21, "Edit5"},
        {"Edit6", 8, 248, 121, 21, "Edit6"},
        {"Edit7", 80, 8, 129, 21, "Edit7"},
        {"Edit8", 472, 112, 129, 21, "c:\\Vantrel\\upload\\"},
        {"Edit9", 80, 56, 129, 21, "Edit9"},
        {"Edit10", 80, 32, 129, 21, ""},
        {"Edit11", 512, 8, 57, 21, "60"},
        {"Edit12", 512, 32, 57, 21, "30"},
        {"Edit13", 320, 56, 49, 21, "0"},
        {"CheckBox1", 328, 8, 97, 17, "Pause"},
        {"ListBox2", 16, 352, 585, 161, ""},
        {"ListBox3", 16, 544, 585, 153, ""},
        {"FileListBox1", 320, 240, 145, 97, ""},
        {"FileListBox2", 472, 240, 129, 97, ""},
        {"DirectoryListBox1", 320, 136, 145, 97, ""},
        {"DirectoryListBox2", 472, 136, 129, 97, ""},
    };
    for (const auto& row : rows)
      QTest::newRow(row.name) << QString(row.name)
                              << QRect(row.left, row.top, row.width, row.height)
                              << QString::fromUtf8(row.caption);
  }

  void controlsStandWhereTheWindowPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    WindowStation station;
    // Looked up as a plain QWidget because the rows mix several classes; the casts below choose
    // which checks apply.
    QWidget* widget = station.window.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      QCOMPARE(label->text(), caption);
      // Placed where the layout says, and never cut short.
      QCOMPARE(widget->pos(), place.topLeft());
      // A label may be wider than its row says, since the font in use may need more room, but not
      // narrower than the row or its own text. Its height is not compared.
      QVERIFY(widget->width() >= place.width());
      QVERIFY(widget->width() >= label->sizeHint().width());
    } else {
      QCOMPARE(widget->geometry(), place);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) QCOMPARE(edit->text(), caption);
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      QCOMPARE(box->text(), caption);
      QVERIFY(!box->isChecked());
    }
  }

  void theStatusLineShowsNotesAndWhatTheStationWaitsFor() {
    WindowStation station;
    auto* line = station.Find<QLabel>("StatusLine");
    QVERIFY(line);
    // ListBox3 starts at 544 and is 153 high, so its lower edge is at 697.
    QVERIFY(line->geometry().top() >= 697);  // under the upload list
    station.window.Note("the station name is empty");
    QCOMPARE(line->text(), QString("the station name is empty"));
    // An empty status means that nothing is being waited for. It leaves a note standing, but
    // further down it clears a line that a status had set.
    station.window.Status("");
    QCOMPARE(line->text(), QString("the station name is empty"));
    station.window.Status("the upload script started at 21:03:10 is still running");
    QCOMPARE(line->text(), QString("the upload script started at 21:03:10 is still running"));
    station.window.Status("");
    QCOMPARE(line->text(), QString());
    // Too long for the window: cut with a mark, whole in the tooltip.
    const QString longer =
        "the upload check found meteor 12 not on the server: " + QString(200, 'x') + " END";
    // The tail " END" is what a cut would lose, so finding it in the tooltip shows that the full
    // message survives.
    station.window.Status(longer.toStdString());
    QVERIFY2(line->text().endsWith(QChar(0x2026)), qPrintable(line->text()));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    QCOMPARE(line->toolTip(), longer);
  }

  void theStatusLineTellsWhatTheUploadCheckFound() {
    StationSettings settings;
    settings.verifyUpload = true;
    WindowStation station(std::nullopt, settings);
    // The check is switched on in the settings and gets its host, user and password from this
    // file.
    station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\nuser hubu\npass s3cret\n");
    station.drive.WriteMetRecLog(
                        testing::LogHeader() + testing::SporadicEntry(1, "20:01:00"));
    station.Start();
    station.StopCheckAndUploadTicks();
    // The ticks are called by hand, Timer2 before Timer1, so that the logged meteor leads to a
    // pending check without waiting for either timer.
    station.session.RunInTurn([&] {
      station.form->Timer2Timer();
      station.form->Timer1Timer();
    });
    // Without this test, the wait for CheckPending to turn false would pass at once even if no
    // check had ever been set up.
    QVERIFY(station.form->Publishing().CheckPending());
    station.session.RunInTurn([&] { station.form->Publishing().StartCheckIfScriptEnded(); });
    // The check's outcome is posted to the window's thread when it ends.
    QTRY_VERIFY(!station.form->Publishing().CheckPending());
    auto* line = station.Find<QLabel>("StatusLine");
    QVERIFY2(line->text().startsWith("meteor 1 of 20:01:00 is on the server ("),
             qPrintable(line->text()));
  }

  void windowIsTheStationsSizeAndTitle() {
    WindowStation station;
    QCOMPARE(station.window.windowTitle(), QString("Vantrel"));
    QCOMPARE(station.window.size(), QSize(627, 754));
    QCOMPARE(station.window.font().pixelSize(), 11);
  }

  void startUpFillsTheWindowAndShowsIt() {
    WindowStation station;
    QVERIFY(!station.window.isVisible());
    station.Start();
    QVERIFY(station.window.isVisible());
    QCOMPARE(station.Find<QLineEdit>("Edit10")->text(), QString("HUBU1"));
    auto* directories = station.Find<QListWidget>("DirectoryListBox1");
    QCOMPARE(directories->count(), 4);  // C:\, metrec, data, then the night's folder below
    QCOMPARE(directories->item(0)->text(), QString("C:\\"));
    QCOMPARE(directories->item(3)->text(), QString("20261214"));
    auto* files = station.Find<QListWidget>("FileListBox1");
    QCOMPARE(files->count(), 3);
    QCOMPARE(files->item(2)->text(), QString("[20261214]"));
  }

  // The corrected value has to reach both sides: the box shows 30 and the form's Timer1 runs at 30
  // s, or 30000 ms.
  void aPeriodBelowThirtyBecomesThirty() {
    WindowStation station;
    station.Start();
    auto* edit = station.Find<QLineEdit>("Edit11");
    EnterAtOnce(edit, "10");
    QCOMPARE(edit->text(), QString("30"));
    QCOMPARE(FormInspector(*station.form).Timer(ControlId::Timer1).Period(), 30000u);
    QVERIFY(OpenErrorBoxes().isEmpty());
  }

  // Follows the texts that single keys produce. Backspace leaves '', which is refused with a box;
  // "1" is raised to 30; the caret then stands after that 30, so "0" makes 300, which is 300000
  // ms.
  void typingDigitByDigitIntoAnEmptiedBox() {
    WindowStation station;
    station.Start();
    auto* edit = station.Find<QLineEdit>("Edit11");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(OpenErrorBoxes().size(), 1);
    QCOMPARE(OpenErrorBoxes().front()->text(), QString("Edit11: '' is not a valid integer value."));
    QCOMPARE(OpenErrorBoxes().front()->windowTitle(), QString("Vantrel"));
    QCOMPARE(OpenErrorBoxes().front()->icon(), QMessageBox::Critical);
    QCOMPARE(FormInspector(*station.form).Timer(ControlId::Timer1).Period(), 120000u);
    OpenErrorBoxes().front()->close();
    QTest::keyClicks(edit, "1");
    QCOMPARE(edit->text(), QString("30"));
    QCOMPARE(FormInspector(*station.form).Timer(ControlId::Timer1).Period(), 30000u);
    QTest::keyClicks(edit, "0");
    QCOMPARE(edit->text(), QString("300"));
    QCOMPARE(FormInspector(*station.form).Timer(ControlId::Timer1).Period(), 300000u);
  }

  // Every character typed is kept, and a folder the upload script could not
  // carry is refused with the character named.
  void typedTextKeepsEveryCharacter() {
    WindowStation station;
    station.Start();
    auto* note = station.Find<QLineEdit>("Edit9");
    EnterAtOnce(note, QString::fromUtf8("Tűz ° €"));
    QCOMPARE(QString::fromStdString(FormInspector(*station.form).Text(ControlId::Edit9)),
             QString::fromUtf8("Tűz ° €"));
    QCOMPARE(note->text(), QString::fromUtf8("Tűz ° €"));

    auto* upload = station.Find<QLineEdit>("Edit8");
    // Entered in one go so that there is a single refusal and a single box. Form and window must
    // both be back at the previous folder, or the operator would see a path the station does not
    // use.
    EnterAtOnce(upload, QString::fromUtf8("c:\\Győző\\"));
    QCOMPARE(FormInspector(*station.form).Text(ControlId::Edit8),
             std::string("c:\\Vantrel\\upload\\"));
    QCOMPARE(upload->text(), QString("c:\\Vantrel\\upload\\"));
    QCOMPARE(OpenErrorBoxes().size(), 1);
    QVERIFY2(
        OpenErrorBoxes().front()->text().contains(QString::fromUtf8("it has the character 'ő'")),
        qPrintable(OpenErrorBoxes().front()->text()));
  }

  // The edits go straight to the session, past the widget. Three failures with three different
  // texts share one box, which shows the latest message and the total.
  void aRepeatedFailureKeepsOneBoxAndCountsIt() {
    WindowStation station;
    station.Start();
    station.session.OperatorEdit(ControlId::Edit12, "");
    station.session.OperatorEdit(ControlId::Edit12, "x");
    station.session.OperatorEdit(ControlId::Edit12, "y");
    const auto boxes = OpenErrorBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.front()->text(), QString("Edit12: 'y' is not a valid integer value."));
    QVERIFY(boxes.front()->informativeText().contains("3 failures"));
    QCOMPARE(station.window.Errors().Failures(), 3);
  }

  // Four failures hold three distinct messages: 'x' twice, '' once and 'z' once. The headline is
  // the latest, 'x', which was also the first. Closing the box starts the count afresh, so a
  // single 'y' afterwards has no list under it.
  void theBoxKeepsEveryDistinctMessageWithItsCount() {
    WindowStation station;
    station.Start();
    station.session.OperatorEdit(ControlId::Edit12, "x");
    station.session.OperatorEdit(ControlId::Edit11, "");
    station.session.OperatorEdit(ControlId::Edit12, "z");
    station.session.OperatorEdit(ControlId::Edit12, "x");
    const auto boxes = OpenErrorBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.front()->text(), QString("Edit12: 'x' is not a valid integer value."));
    const QString list = boxes.front()->informativeText();
    QVERIFY2(list.contains(QString::fromUtf8("2 \u00D7 Edit12: 'x' is not a valid integer value.")),
             qPrintable(list));
    QVERIFY(list.contains(QString::fromUtf8("1 \u00D7 Edit11: '' is not a valid integer value.")));
    QVERIFY(list.contains(QString::fromUtf8("1 \u00D7 Edit12: 'z' is not a valid integer value.")));
    boxes.front()->close();
    station.session.OperatorEdit(ControlId::Edit12,
                                 "y");  // a new box, before the old one is deleted
    QCOMPARE(OpenErrorBoxes().size(), 1);
    QCOMPARE(OpenErrorBoxes().front()->text(),
             QString("Edit12: 'y' is not a valid integer value."));
    QCOMPARE(OpenErrorBoxes().front()->informativeText(), QString());
  }

  void theCheckBoxReachesTheStation() {
    WindowStation station;
    station.Start();
    QTest::mouseClick(station.Find<QCheckBox>("CheckBox1"), Qt::LeftButton);
    QVERIFY(FormInspector(*station.form).Checked(ControlId::CheckBox1));
  }

  void aWaitKeepsPaintingAndHoldsBackInputAndTicks() {
    WindowStation station(20.0);  // a 10-s wait lasts half a second
    station.Start();
    station.StopCheckAndUploadTicks();
    auto* edit13 = station.Find<QLineEdit>("Edit13");
    int paints = 0;
    QString coreDuringWait;
    // Starts at -1 so that the comparison with 0 fails if the timer's code never ran during the
    // wait.
    std::int64_t ticksDuringWait = -1;
    int clockTicks = 0;
    QObject::connect(station.Find<QLineEdit>("Edit7"), &QLineEdit::textChanged,
                     [&] { ++clockTicks; });

    // Counts paint events and returns false, so that the widget still gets them and paints. It is
    // installed during the wait, which keeps the paints of start-up out of the count.
    struct PaintCounter : QObject {
      int* paints;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++*paints;
        return false;
      }
    } counter;
    counter.paints = &paints;

    // Set before the wait and fired by the event loop that the wait keeps running. 30 real ms are
    // 600 ms of station time, well inside the 10 s.
    QTimer::singleShot(30, [&] {
      edit13->installEventFilter(&counter);
      EnterAtOnce(edit13, "5");
      coreDuringWait = QString::fromStdString(FormInspector(*station.form).Text(ControlId::Edit13));
      ticksDuringWait = clockTicks;
    });
    station.session.RunInTurn([&] { station.form->Wait(10000); });  // 10 s: two clock periods pass

    QVERIFY(paints > 0);
    // During the wait the form still holds "0" although a 5 was entered. The edit is held back
    // rather than dropped, and has reached the form by the time RunInTurn returns.
    QCOMPARE(coreDuringWait, QString("0"));
    QCOMPARE(ticksDuringWait, std::int64_t{0});
    QCOMPARE(QString::fromStdString(FormInspector(*station.form).Text(ControlId::Edit13)),
             QString("5"));
    // The ticks that fell due during the wait are made up by one tick, not one for each period
    // missed.
    QCOMPARE(clockTicks, 1);
  }

  void closingLaunchesTheExitScriptButWaitsForTheTask() {
    WindowStation station(20.0);
    station.Start();
    station.StopCheckAndUploadTicks();
    // Starts as true so that the test fails if the close was never tried during the wait.
    bool closedDuringWait = true;
    QTimer::singleShot(30, [&] {
      station.window.close();
      closedDuringWait = !station.window.isVisible();
    });
    station.session.RunInTurn([&] { station.form->Wait(10000); });
    QVERIFY(!closedDuringWait);
    QVERIFY(!station.window.isVisible());
    // The exit script must be the last launch the form's launcher recorded, after the task that
    // was waiting had finished.
    QCOMPARE(station.launcher.Paths().back(), std::string("c:\\Vantrel\\exit.bat"));
  }
};

// Makes the QApplication that widgets need and runs the test slots. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp, and it has to come after that class.
QTEST_MAIN(StationWindowTest)
#include "station_window_test.moc"
