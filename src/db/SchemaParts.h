#pragma once
// Building blocks of the schema definition, shared by the Schema*.cpp files of this folder only.
// Each subsystem's file returns its tables; SchemaModel.cpp puts them together.
#include "db/SchemaModel.h"

namespace tavo::db::schema {

// The autonumber key; every table starts with one.
inline ColumnDef key(const QString &name = QStringLiteral("ID"))
{
    return {name, ColType::Key};
}

inline ColumnDef text(const QString &name)
{
    return {name, ColType::Text};
}

// A whole number; references to other rows stay NULL until they are set.
inline ColumnDef integer(const QString &name, const QVariant &defaultValue = {})
{
    return {name, ColType::Int, defaultValue};
}

inline ColumnDef integerZero(const QString &name)
{
    return {name, ColType::Int, QVariant(qlonglong(0))};
}

// A rial amount; 0 until it is written.
inline ColumnDef money(const QString &name)
{
    return {name, ColType::Money, QVariant(qlonglong(0))};
}

inline ColumnDef real(const QString &name, const QVariant &defaultValue = QVariant(0.0))
{
    return {name, ColType::Real, defaultValue};
}

// A Yes/No column; No until it is written.
inline ColumnDef flag(const QString &name, bool defaultValue = false)
{
    return {name, ColType::Bool, QVariant(defaultValue)};
}

// An index named ix_<table>_<columns>.
inline IndexDef index(const QString &table, const QStringList &columns)
{
    return {QStringLiteral("ix_") + table + QLatin1Char('_') + columns.join(QLatin1Char('_')), columns};
}

// Tables of the fiscal-year database, by subsystem, in the order of the table index.
std::vector<TableDef> coreTables();        // tbl_Sal_Mali, tbl_Setting, tbl_Print_Setting, tbl_Users, ...
std::vector<TableDef> recordTables();      // drivers, vehicle types, senders, receivers, places, goods, telephone book
std::vector<TableDef> waybillTables();     // tbl_Barname_Group, tbl_Barname
std::vector<TableDef> accountingTables();  // tbl_THesab, tbl_Sanad, tbl_Moein, tbl_Hazineha
std::vector<TableDef> commTables();        // messages, calls, caller-identification settings
// The copy of the network row that every fiscal-year database carries, and the settings database's.
TableDef networkTable();
// tbl_Sal_Mali of the settings database (one row per fiscal year).
TableDef settingsYearListTable();
// The office's users as a seat in network mode last saw them (ID and login name only), so that its
// login finds the server role of the name typed.
TableDef officeUsersTable();

// Seed rows of the template, by subject.
std::vector<SeedRow> settingSeedRows();    // the one-row tables and the administrator
std::vector<SeedRow> calendarSeedRows();   // occasions of the solar calendar
std::vector<SeedRow> citySeedRows();       // province capitals for the prayer times

} // namespace tavo::db::schema
