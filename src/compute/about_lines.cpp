#include "compute/about_lines.h"

#include "version.h"

std::vector<std::string> AboutLines()
{
    return {
        " Название: Kelvora - программа для изучения работы модернизированного генератора Ван-дер-Поля",
        " Операционная система: Windows",
        " ",
        std::string(" Версия: ") + kelvoraVersion,
        // The program has no web page of its own yet; an address here would
        // be a promise nobody keeps.
        " Сайт: нет",
    };
}
