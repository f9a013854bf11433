// The question-type combo box: each entry a type's name with its key as item data. The
// panel's filter starts with an "All type" entry (empty data); the operation dialog lists
// the types only. Every change of the current entry emits s_typeChange.
#pragma once

#include "meeting/core/modules/CNRCMgr.h"

#include <QComboBox>

class ansCombox : public QComboBox {
    Q_OBJECT
  public:
    explicit ansCombox(QWidget* parent = nullptr);
    // The module whose type names selectTypeOf looks up.
    void setModule(CNRCMgr* qa) { m_qa = qa; }

    // Every entry removed, then the "All type" entry.
    void resetItems();
    void addType(const Conference::QuesType& type);
    // The current entry's key; empty for "All type" and for no selection.
    QString currentTypeID() const;
    // The first entry with that key; none: entry 0.
    void selectTypeID(const QString& key);
    // The first entry showing the name of that key; none: no entry selected.
    void selectTypeOf(const QString& key);
    bool isAllType() const;
    const QString& allTypeText() const { return m_allType; }

  signals:
    void s_typeChange();

  public slots:
    void slot_typeChange(int index);

  private:
    QString m_allType;
    CNRCMgr* m_qa = nullptr;
};
