#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/Variable.h"

namespace script {

// Named script variables, shared by the interpreter thread and the Runner
// thread. All tables share one timed mutex (the "SymbolTable" lock), so that
// switching the current table for a user function call and copying the
// globals in and out is atomic with respect to writers on other threads.
class SymbolTable {
 public:
  static constexpr std::chrono::milliseconds kLockWait{20000};

  SymbolTable();
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // The table every script operation uses at this moment.
  static SymbolTable& Current();
  // The program's global table (current whenever no function runs).
  static SymbolTable& Global();
  // Makes a table current; nullptr makes the global table current.
  static void SetCurrent(SymbolTable* table);

  // A user function call: copies the current table's globals into 'scope'
  // (emptied first) and makes it current, in one step.
  static void EnterScope(SymbolTable& scope);
  // Ends a call: copies the globals of the current table (the function's)
  // back into 'caller' and makes 'caller' current, in one step. A writer
  // that still holds a reference to the left table is redirected to the
  // current one, so no late event variable is lost.
  static void LeaveScope(SymbolTable& caller);

  void SetString(const std::string& name, const std::string& text, bool global);
  void SetNumber(const std::string& name, double number, bool global);
  bool GetString(const std::string& name, std::string& text);
  bool GetNumber(const std::string& name, double& number);
  // True for a number variable or one that does not exist.
  bool IsNumberVariable(const std::string& name);
  std::string GetAsString(const std::string& name);
  // Copies the current table's global variables into this table.
  void CopyGlobals();
  // Prints "name = text" for every variable of the current table, in order of creation.
  void Dump();

  std::size_t Size();

  // The wait for the lock; shortened by tests of the time-out.
  static void SetLockWait(std::chrono::milliseconds wait);

 private:
  class Lock;

  SymbolTable& Target();
  Variable* Find(const std::string& name);
  Variable& FindOrCreate(const std::string& name);
  void CopyGlobalsFrom(SymbolTable& source);
  void ClearLocked();

  std::vector<std::unique_ptr<Variable>> variables_;
  std::unordered_map<std::string, Variable*> index_;
  bool retired_ = false;

  static std::atomic<SymbolTable*> current_;
  static std::atomic<long long> lockWaitMs_;
};

}  // namespace script
