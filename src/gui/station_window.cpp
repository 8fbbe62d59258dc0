/*
 * Builds the station's window from the control table and shows in it what the station reports.
 * BuildControls files edits, lists and directory views by control id; the change methods look
 * their widget up there and do nothing when the id has none. Operator input goes the other way,
 * from a widget's signal to the station loop. Station texts stay bytes until a method here decodes
 * them for display. Each attempt to close, by the operator or by the driver's signal, ends in
 * closeEvent, where StationStop decides.
 */
#include "gui/station_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QUrl>
#include <map>

#include "app/error_box_content.h"
#include "app/station_stop.h"
#include "console/control_table.h"
#include "gui/directory_view_widget.h"
#include "gui/error_box.h"
#include "gui/station_driver.h"
#include "gui/station_font.h"
#include "gui/station_text.h"

namespace vantrel {
namespace {

// The length is passed along because a string_view need not end in a null byte.
QString FromTable(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The widget that shows `control`; none for a control of another kind.
template <typename Widget>
Widget* WidgetOf(const std::map<ControlId, Widget*>& widgets, ControlId control) {
  const auto found = widgets.find(control);
  return found == widgets.end() ? nullptr : found->second;
}

}  // namespace

StationWindow::StationWindow(StationDriver& driver, StationLoop& loop, StationStop& stop)
    : loop_(loop), stop_(stop), errors_(new ErrorBox(this)) {
  const WindowLayout& window = StationWindowLayout();
  setObjectName("Form1");
  setWindowTitle(FromTable(window.caption));
  // The size is fixed because the widgets are placed at absolute pixel positions, with no layout
  // to move them.
  setFixedSize(window.width, window.height);
  setFont(StationFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  BuildControls();
  // Under the lists, below the controls of the station's own layout: what the
  // station last told the operator, or what it waits for.
  statusLine_ = new QLabel(this);
  statusLine_->setObjectName("StatusLine");
  statusLine_->setGeometry(16, 704, 585, 16);
  statusLine_->setTextFormat(Qt::PlainText);  // log text is never markup
  // Tonight's report, once it is written: a click opens it in the browser.
  reportLink_ = new QLabel(this);
  reportLink_->setObjectName("ReportLink");
  reportLink_->setGeometry(16, 722, 585, 16);
  reportLink_->setTextFormat(Qt::RichText);
  reportLink_->setOpenExternalLinks(true);
  reportLink_->hide();
  // close() sends a close event like the operator's own, so closeEvent asks StationStop this time
  // too.
  connect(&driver, &StationDriver::CloseNow, this, &QWidget::close);
}

void StationWindow::BuildControls() {
  for (const ControlEntry& control : StationControls()) {
    const ControlId id = control.id;
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::Label:
        widget = new QLabel(FromTable(control.text), this);
        break;
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(FromTable(control.text), this);
        // textEdited comes only from the operator's editing, not from setText, so a text the
        // station sets through TextChanged is not sent back to it as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
          // UTF-8, as the system's texts and paths: every character typed is kept.
          loop_.OperatorEdit(id, text.toStdString());
        });
        edits_[id] = edit;
        widget = edit;
        break;
      }
      case ControlKind::CheckBox:
        checkBox_ = new QCheckBox(FromTable(control.text), this);
        // clicked, unlike toggled, is not emitted by setChecked, so CheckChanged cannot echo back
        // as an operator's edit.
        connect(checkBox_, &QCheckBox::clicked, this,
                [this, id](bool checked) { loop_.OperatorEdit(id, checked ? "1" : "0"); });
        widget = checkBox_;
        break;
      case ControlKind::ListBox:
      case ControlKind::FileListBox: {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        lists_[id] = list;
        widget = list;
        break;
      }
      case ControlKind::DirectoryListBox: {
        auto* view = new DirectoryViewWidget(this);
        directoryViews_[id] = view;
        widget = view;
        break;
      }
      case ControlKind::Timer:
        // A timer has nothing to show; going on to the next entry keeps the null widget away from
        // the calls below the switch.
        continue;
    }
    widget->setObjectName(FromTable(control.name));
    // expandedTo takes the larger value of each dimension: a place of 60 by 13 with a hint of 72
    // by 12 gives 72 by 13.
    QSize size(control.place.width, control.place.height);
    // A label is sized to its caption, as the station's labels are: with a
    // font wider than the one the layout was made for it grows, never cut short.
    if (control.kind == ControlKind::Label) size = size.expandedTo(widget->sizeHint());
    widget->setGeometry(QRect(QPoint(control.place.left, control.place.top), size));
  }
}

void StationWindow::ShowCentered() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The available area leaves out panels and docks. Subtracting the window's own centre gives
    // its top left corner: on a 1920 by 1040 area at the origin, a 600 by 740 window goes to 959 -
    // 299 = 660 and 519 - 369 = 150.
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - rect().center());
  }
  show();
}

void StationWindow::TextChanged(ControlId control, const std::string& text) {
  if (QLineEdit* edit = WidgetOf(edits_, control)) {
    const QString shown = ShowStationText(text);
    // setText moves the cursor to the end and drops selection and undo history, so a text already
    // shown is left alone; otherwise typing in mid-text could lose its place.
    if (edit->text() != shown) edit->setText(shown);
  }
}

void StationWindow::CheckChanged(ControlId, bool checked) {
  if (checkBox_ && checkBox_->isChecked() != checked) checkBox_->setChecked(checked);
}

void StationWindow::LineAppended(ControlId control, const std::string& line) {
  if (QListWidget* list = WidgetOf(lists_, control)) {
    list->addItem(ShowStationText(line));
    // Keeps the newest line in view.
    list->scrollToBottom();
  }
}

void StationWindow::LinesCleared(ControlId control) {
  if (QListWidget* list = WidgetOf(lists_, control)) list->clear();
}

void StationWindow::DirectoryChanged(ControlId control, const std::string& directory,
                                     const std::vector<std::string>& subfolders) {
  if (DirectoryViewWidget* view = WidgetOf(directoryViews_, control))
    view->ShowDirectory(directory, subfolders);
}

void StationWindow::EntriesChanged(ControlId control, const std::vector<std::string>& entries) {
  if (QListWidget* list = WidgetOf(lists_, control)) {
    // The entries are the whole new content, not an addition, so the old ones go first.
    list->clear();
    for (const std::string& entry : entries) list->addItem(ShowStationText(entry));
  }
}

// A line wider than the window ends in "…"; its whole text is the tooltip.
void StationWindow::ShowStatusLine(const std::string& text) {
  const QString whole = ShowStationText(text);
  statusLine_->setText(
      statusLine_->fontMetrics().elidedText(whole, Qt::ElideRight, statusLine_->width()));
  statusLine_->setToolTip(whole);
}

void StationWindow::ReportWritten(const std::string& path, const std::filesystem::path& hostPath) {
  // The link opens the host's path while the visible text is the station's own. The URL is
  // percent-encoded and then HTML-escaped, as the label reads rich text: an ampersand in a folder
  // name stays in the URL and must become an entity in the markup.
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(hostPath.string()));
  reportLink_->setText("Night report: <a href=\"" +
                       url.toString(QUrl::FullyEncoded).toHtmlEscaped() + "\">" +
                       ShowStationText(path).toHtmlEscaped() + "</a>");
  reportLink_->setToolTip(QString::fromStdString(hostPath.string()));
  reportLink_->show();
}

void StationWindow::Repaint() {
  // repaint() draws at once, where update() would wait for the event loop, so a change shows even
  // while the caller keeps that loop waiting.
  if (isVisible()) repaint();
}

void StationWindow::ShowError(const std::string& title, const std::string& message) {
  errors_->Show(ShowStationText(title), ShowStationText(BoxSentence(message)));
}

// An ignored event leaves the window open; a later close() asks again.
void StationWindow::closeEvent(QCloseEvent* event) {
  if (stop_.WindowCloses())
    event->accept();
  else
    event->ignore();
}

}  // namespace vantrel
