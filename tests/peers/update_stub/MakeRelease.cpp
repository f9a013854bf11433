// Builds one version of the program on the update-server stub's folder, as the update
// servers lay it out: "Update/<ver>/Win32/UpdateInfo.ini.<ver>" (the description) and
// each file below "Update/<ver>/Win32/", plain or packed.
//
//   zt_update_release <stub root> <version> <meeting type> <files folder> [options]
//     --start "CMD"      the section's StartCmd
//     --zf7z NAME        send NAME packed (repeatable)
//     --delete NAME      the update deletes NAME from the installation (repeatable)
//     --delay TYPE       the meeting type whose files load after the meeting started;
//                        its files come from <files folder>/../<TYPE>
//
// Every file of the folder (sub-folders too) joins the section with its size and MD5.
// The description has INIVer 2: sections are "<type>_V2", the updater "<OEMID>Meeting".
#include "launcher/SysUtils.h"
#include "launcher/Zf7z.h"
#include "launcher/http/LauncherFileHelpers.h"

#include <dirent.h>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Options {
    std::string root;
    std::string version;
    std::string type;
    std::string folder;
    std::string startCmd;
    std::string delayType;
    std::set<std::string> packed;
    std::vector<std::string> deleted;
};

void listFiles(const std::string& base, const std::string& relative, std::vector<std::string>& out)
{
    DIR* dir = opendir((base + "/" + relative).c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat st {};
        if (stat((base + "/" + rel).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            listFiles(base, rel, out);
        else if (S_ISREG(st.st_mode))
            out.push_back(rel);
    }
}

bool readAll(const std::string& path, std::string& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream s;
    s << in.rdbuf();
    data = s.str();
    return true;
}

// The section's jobs for every file of folder; false when a file cannot be published.
bool publishSection(const Options& o, const std::string& folder, const std::string& remoteDir,
                    std::string& jobs, int& job)
{
    std::vector<std::string> files;
    listFiles(folder, "", files);
    for (const std::string& name : files) {
        std::string data;
        std::string md5;
        if (!readAll(folder + "/" + name, data) || !FileMd5Text(folder + "/" + name, md5))
            return false;
        const bool pack = o.packed.count(name) != 0;
        std::string remote = pack ? name + ".z7" : name;
        std::string sent = data;
        if (pack && zf7zPack(data, sent) < 0)
            return false;
        const std::string target = remoteDir + remote;
        makeDirs(target.substr(0, target.find_last_of('/')));
        std::ofstream(target, std::ios::binary) << sent;
        jobs += "Job_" + std::to_string(job++) + "=dlfl;" + name + ";" + std::to_string(data.size()) + ";0;" +
                (pack ? "ZF7Z" : "") + ";" + remote + ";" + std::to_string(sent.size()) + ";MD5;" + md5 +
                "\n";
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr
            << "usage: zt_update_release <stub root> <version> <meeting type> <files folder> [--start CMD] "
               "[--zf7z NAME]... [--delete NAME]... [--delay TYPE]\n";
        return 2;
    }
    Options o{argv[1], argv[2], argv[3], argv[4], {}, {}, {}, {}};
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--start")
            o.startCmd = argv[i + 1];
        else if (option == "--zf7z")
            o.packed.insert(argv[i + 1]);
        else if (option == "--delete")
            o.deleted.push_back(argv[i + 1]);
        else if (option == "--delay")
            o.delayType = argv[i + 1];
        else {
            std::cerr << "zt_update_release: unknown option " << option << "\n";
            return 2;
        }
    }
    const std::string remoteDir = o.root + "/Update/" + o.version + "/Win32/";
    if (!makeDirs(remoteDir))
        return 1;
    std::string text = "[VER]\nVer=" + o.version + "\nINIVer=2\n[" + o.type + "_V2]\nJobString=3\n";
    if (!o.startCmd.empty())
        text += "StartCmd=" + o.startCmd + "\n";
    if (!o.delayType.empty())
        text += "DelayLoad=" + o.delayType + "\n";
    int job = 1;
    std::string jobs;
    if (!publishSection(o, o.folder, remoteDir, jobs, job)) {
        std::cerr << "zt_update_release: cannot publish " << o.folder << "\n";
        return 1;
    }
    for (const std::string& name : o.deleted)
        jobs += "Job_" + std::to_string(job++) + "=rmfl;" + name + "\n";
    text += jobs;
    if (!o.delayType.empty()) {
        std::string delayJobs;
        int delayJob = 1;
        const std::string delayFolder = o.folder + "/../" + o.delayType;
        if (!publishSection(o, delayFolder, remoteDir, delayJobs, delayJob)) {
            std::cerr << "zt_update_release: cannot publish " << delayFolder << "\n";
            return 1;
        }
        text += "[" + o.delayType + "_V2]\n" + delayJobs;
    }
    std::ofstream(remoteDir + "UpdateInfo.ini." + o.version, std::ios::binary) << text;
    std::cout << "release " << o.version << " in " << remoteDir << "\n";
    return 0;
}
