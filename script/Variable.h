#pragma once

#include <string>

namespace script {

// A named script value; also the result record of an evaluation or a
// built-in function (then without a name). Every value is a text; a number
// variable's text is its number written as "%g".
struct Variable {
  std::string name;
  std::string text;
  double number = 0.0;
  bool isNumber = false;
  bool global = false;  // copied into and out of user function calls; never cleared

  // is-number false, the text stored, number = C conversion of the text.
  void SetString(const std::string& value, bool makeGlobal = false);
  // is-number true, the text the "%g" form of the number.
  void SetNumber(double value, bool makeGlobal = false);
};

}  // namespace script
