#pragma once
// The wizard's own message and question box, in the style of the main window:
// a title bar, the message and one or two buttons.

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

class TfmAsk : public QDialog {
  Q_OBJECT
 public:
  // The second official name of the current device's model, for the title; nullopt without a
  // device.
  static void SetDeviceNameSource(std::function<std::optional<QString>()> source);
  static TfmAsk& Instance();

  // True when the user pressed the button captioned okCaption. An empty caption hides its button.
  bool Ask(const QString& caption, const QString& message, const QString& okCaption,
           const QString& cancelCaption, int width, int height);
  bool Execute(const QString& caption, const QString& message, const QString& okCaption,
               const QString& cancelCaption);

  QPushButton* OkButton() const { return sbOK; }
  QPushButton* CancelButton() const { return sbCancel; }
  QLabel* CaptionLabel() const { return laCaption; }
  QLabel* MessageLabel() const { return laMes; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TfmAsk();
  void PlaceButtons();

  QWidget *Panel3, *Shape1, *Panel4, *Panel1;
  QLabel *Image1, *laCaption, *laMes;
  QPushButton *sbOK, *sbCancel;
  bool Answer = false;
};
