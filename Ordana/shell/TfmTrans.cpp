/*
 * A service-mode tool window that lists the transitions of the step last shown. Each transition
 * carries a note, kept in trans.ini under a section named after the step, with the transition's
 * name as the key. Following a transition runs its target step through the step factory. The first
 * follow can first create a made-up device of the model chosen in the list and make it the current
 * device. Nothing is followed until ShowStep has run.
 */
#include "Ordana/shell/TfmTrans.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Platform/win/IniFile.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/shell/TfmStrVal.h"

TfmTrans::TfmTrans(const QString& programDir, StepServices& services)
    : QWidget(nullptr, Qt::Tool), programDir_(programDir), svc_(services) {
  setObjectName("fmTrans");
  resize(297, 296);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Устройство"), this));
  cbDevice = new QComboBox(this);
  cbDevice->setObjectName("cbDevice");
  layout->addWidget(cbDevice);
  layout->addWidget(new QLabel(QStringLiteral("Переходы"), this));
  lvTrans = new QTreeWidget(this);
  lvTrans->setObjectName("lvTrans");
  lvTrans->setRootIsDecorated(false);
  lvTrans->setHeaderLabels({"ID", QStringLiteral("Текст"), QStringLiteral("Пояснение")});
  lvTrans->setColumnWidth(2, 150);
  layout->addWidget(lvTrans, 1);
  auto* buttons = new QHBoxLayout;
  bbEdit = new QPushButton(QStringLiteral("Пояснение"), this);
  bbEdit->setObjectName("bbEdit");
  bbTrans = new QPushButton(QStringLiteral("Перейти"), this);
  bbTrans->setObjectName("bbTrans");
  buttons->addWidget(bbEdit);
  buttons->addStretch();
  buttons->addWidget(bbTrans);
  layout->addLayout(buttons);
  // A replaceable function; by default it uses the shared editing dialog.
  editNote = [](QString& note) { return TfmStrVal::Instance().EditValue(note); };
  connect(bbTrans, &QPushButton::clicked, this, [this] { bbTransClick(); });
  connect(bbEdit, &QPushButton::clicked, this, [this] { bbEditClick(); });
}

TfmTrans::~TfmTrans() = default;

void TfmTrans::FillModels(const std::vector<std::string>& models) {
  cbDevice->clear();
  for (const std::string& model : models) cbDevice->addItem(QString::fromStdString(model));
}

void TfmTrans::ShowStep(const TStep& step) {
  stepShown_ = true;
  // Kept as a copy, so that a later click still resolves targets against the list that is shown.
  trans_ = step.Trans;
  const QString section = QString::fromStdString(step.Name);
  setWindowTitle(section);
  lvTrans->clear();
  for (const TTransList& t : trans_.Items) {
    const QString name = QString::fromStdString(t.NameTrans);
    // Each row's note is read from trans.ini again on every show.
    auto* row = new QTreeWidgetItem(lvTrans, {name, t.Caption, ReadNote(section, name)});
    (void)row;
  }
  show();
}

void TfmTrans::MakeFakeDevice() {
  TSetup& state = *svc_.setup;
  auto device = std::make_unique<TDev>();
  device->IP = "192.168.1.1";
  device->MAC = "00:11:22:33:44:55";
  device->Model = cbDevice->currentText().toStdString();
  device->Firmware = "<Service mode>";
  device->Login = "admin";
  device->Password = state.FactoryPassword;
  device->Status = 0;
  if (XMLDevice) XMLDevice->GetDevice(device->Model, device->Device);
  svc_.writeLog("bbTransClick  ip:" + device->IP + " mac:" + device->MAC +
                " adp_mac:" + device->AdapterMac);
  // The device is recorded and made current before ownership moves into fakeDevices_; moving the
  // unique_ptr keeps the object at the same address, so the pointers stay valid.
  addFoundDevice(*device);
  state.CurrentDevice = device.get();
  state.CurrentDeviceIndex = 0;
  state.Model = device->Model;
  // The firmware targets are set only when the model is found in the device database.
  if (XMLDevice && XMLDevice->FindModel(state.Model, state.ModelNode)) {
    XMLDevice->NewestFirmware(state.ModelNode, state.TargetFirmware);
    XMLDevice->PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  }
  fakeDevices_.push_back(std::move(device));
}

void TfmTrans::bbTransClick() {
  QTreeWidgetItem* row = lvTrans->currentItem();
  // Nothing chosen, nothing to follow.
  if (!row || !stepShown_) return;
  if (FakeDevicePending) {
    // Cleared before the device is made, so each setting of the flag yields one device.
    FakeDevicePending = false;
    MakeFakeDevice();
  }
  const int32_t target = trans_.Target(row->text(0).toStdString());
  if (svc_.factory) svc_.factory->RunStep(target);
}

void TfmTrans::bbEditClick() {
  QTreeWidgetItem* row = lvTrans->currentItem();
  if (!row) return;
  // The window title is the step name that ShowStep set, and it serves as the ini section.
  QString note = ReadNote(windowTitle(), row->text(0));
  if (!editNote(note)) return;
  WriteNote(windowTitle(), row->text(0), note);
  row->setText(2, note);
}

QString TfmTrans::ReadNote(const QString& section, const QString& key) const {
  // The file name is appended directly to programDir_, so that path needs its trailing separator.
  platform::win::IniFile ini((programDir_ + "trans.ini").toStdString());
  return QString::fromStdString(ini.ReadString(section.toStdString(), key.toStdString(), ""));
}

void TfmTrans::WriteNote(const QString& section, const QString& key, const QString& note) {
  platform::win::IniFile ini((programDir_ + "trans.ini").toStdString());
  ini.WriteString(section.toStdString(), key.toStdString(), note.toStdString());
}
