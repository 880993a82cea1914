#pragma once
// A read-only grid model over rows of named values: each column shows one value of the row under
// its caption. The register screens fill it from their logic and find rows again by ID. Texts are
// shown through visualtext::shown(), amounts (Money) as Money::format() shows them; every value
// starts at the reading side of its cell, under its own header.
#include <QAbstractTableModel>
#include <QList>
#include <QVariantMap>

namespace tavo::widgets {

struct RecordColumn {
    QString key;       // the value's name in the row
    QString caption;   // the header
    bool leftToRight = false;  // a telephone number or a plate: shown as written, left to right
};

struct RecordRow {
    qint64 id = 0;
    QVariantMap values;
};

class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QList<RecordColumn> columns, QObject *parent = nullptr);

    void setRows(QList<RecordRow> rows);
    const QList<RecordRow> &rows() const { return m_rows; }
    const RecordRow *at(int row) const;
    // The row index of an ID, or -1.
    int rowOf(qint64 id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<RecordColumn> m_columns;
    QList<RecordRow> m_rows;
};

} // namespace tavo::widgets
