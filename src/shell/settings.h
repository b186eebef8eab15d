#pragma once
// Stand-in for the settings store until it lands: only the accessors the
// screen conventions need, with the store's own shapes.

#include <string>

namespace lr {

std::string NCOLOR();
std::string NCOLOR(std::string v);
std::string TCOLOR();
std::string TCOLOR(std::string v);
std::string HCOLOR();
std::string HCOLOR(std::string v);
std::string SCOLOR();
std::string SCOLOR(std::string v);
std::string MCOLOR();
std::string MCOLOR(std::string v);
std::string TRCOLOR();
std::string TRCOLOR(std::string v);
std::string DATAPATH();
std::string DATAPATH(std::string v);
bool AS_DBEFOUN();
bool AS_DBEFOUN(bool v);

}  // namespace lr
