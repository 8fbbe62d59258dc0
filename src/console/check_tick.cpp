/*
 * Brings the form up to date with the current night: it works out the dates, resets the night's
 * state when the date has changed, and then looks for the night's directory. Edit2 carries the
 * night from one tick to the next.
 */
#include "console/check_tick.h"

#include "console/file_errors.h"
#include "console/tform1.h"
#include "console/upload_tools_check.h"
#include "night/night_dates.h"
#include "platform/ascii_case.h"

namespace vantrel {

void RunCheckTick(TForm1& form) {
  const auto& services = form.Services();
  const NightDates night = ComputeNightDates(services.clock.Now(), services.dateTimeText);
  form.NightDateTimeText = night.eveningText;

  // Edit2 still holds the previous tick's night here, so setting it before this test would skip
  // the reset.
  if (form.Edit2.Text() != night.nightDate) {
    form.Edit13.SetText("0");
    form.ListBox2.Clear();
    form.ListBox3.Clear();
    form.Publishing().NewNight();
    if (services.settings.resume) form.ResumeNight(night.nightDate);
    form.Persistence().RemoveOldJournals();
    CheckUploadTools(form);
  }
  form.Edit2.SetText(night.nightDate);
  form.Repaint();

  AboutFile(form.Edit1.Text(), [&] { form.DirectoryListBox1.SetDirectory(form.Edit1.Text()); });
  // Cleared on each tick, so a directory that has vanished is not still taken as found.
  form.NightDirectoryFound = false;
  const int count = form.FileListBox1.Count();
  for (int i = 0; i < count; ++i) {
    form.Edit6.SetText(form.FileListBox1.Item(i));
    // Directories are matched in their listed form, the name in square brackets, ignoring case.
    if (EqualsIgnoreCase(form.Edit6.Text(), "[" + form.Edit2.Text() + "]"))
      form.NightDirectoryFound = true;
  }

  if (form.NightDirectoryFound) {
    form.Edit5.SetText(form.Edit1.Text() + "\\" + form.Edit2.Text() + "\\");
    AboutFile(form.Edit5.Text(), [&] { form.DirectoryListBox1.SetDirectory(form.Edit5.Text()); });
    // The span's evening date as the ISO date-time text begins, whatever the
    // regional format: the public snippet shows it.
    form.Edit3.SetText(night.eveningDate + "/" + night.morningDay);
  } else {
    form.Edit5.SetText("Directory does not exists");
  }
  form.Repaint();
}

}  // namespace vantrel
