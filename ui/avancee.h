// The advanced options dialog: levels up to 12, the evaluation's five
// coefficients and the analysis display. Reached only from the About box.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace virelle {

struct AdvancedOptions;

class TAvancee : public QDialog {
 public:
  TAvancee();

  QLabel* Label1;
  QLineEdit* Niveau;
  QGroupBox* GroupBox1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLineEdit* struct_;  // "struct" in the design
  QLineEdit* mobi1;
  QLineEdit* front;
  QLineEdit* pion;
  QLineEdit* mobi2;
  QPushButton* btnok;
  QPushButton* Button2;
  QCheckBox* affreflexion;

  void FormActivate();
  void btnokClick();
  void Button2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The field's integer value; false when its text is not one.
  bool FieldValue(QLineEdit* field, std::int32_t& value);
  void ReportNotAnInteger(QLineEdit* field);
  // The fields into `options` in their order, up to the first that holds no
  // integer, which is returned (null when all did).
  QLineEdit* ReadFields(AdvancedOptions& options);
};

}  // namespace virelle
